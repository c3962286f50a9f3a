#include "text/richtext/BidiParagraph.h"

#include <fribidi.h>

#include <algorithm>
#include <numeric>

namespace orvia {

namespace {

FriBidiParType ParTypeOf(BidiParagraph::Direction direction, uint8_t fallbackLevel)
{
    switch (direction) {
    case BidiParagraph::Direction::LeftToRight:
        return FRIBIDI_PAR_LTR;
    case BidiParagraph::Direction::RightToLeft:
        return FRIBIDI_PAR_RTL;
    case BidiParagraph::Direction::FirstStrong:
        break;
    }
    return (fallbackLevel & 1) ? FRIBIDI_PAR_WRTL : FRIBIDI_PAR_WLTR;
}

uint8_t LevelOfParType(FriBidiParType type)
{
    return FRIBIDI_DIR_TO_LEVEL(type) & 1;
}

// Rule L2 through the library on a line of levels whose types are given; the
// levels take rule L1's reset of the line end.
std::vector<int32_t> Reorder(const FriBidiCharType* types, FriBidiLevel* levels, size_t count, uint8_t baseLevel)
{
    std::vector<FriBidiStrIndex> map(count);
    std::iota(map.begin(), map.end(), 0);
    if (count > 0) {
        const FriBidiParType base = (baseLevel & 1) ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
        const FriBidiLevel ok = fribidi_reorder_line(0, types, static_cast<FriBidiStrIndex>(count), 0, base, levels,
                                                     nullptr, map.data());
        if (ok == 0)
            std::iota(map.begin(), map.end(), 0);   // out of memory: logical order
    }
    return std::vector<int32_t>(map.begin(), map.end());
}

} // namespace

BidiParagraph::BidiParagraph(const char32_t* text, size_t count, Direction direction, uint8_t fallbackLevel)
    : m_types(count), m_levels(count, 0)
{
    FriBidiParType parType = ParTypeOf(direction, fallbackLevel);
    m_baseLevel = (direction == Direction::FirstStrong) ? (fallbackLevel & 1) : LevelOfParType(parType);
    if (count == 0)
        return;
    std::vector<FriBidiChar> chars(text, text + count);
    const FriBidiStrIndex length = static_cast<FriBidiStrIndex>(count);
    fribidi_get_bidi_types(chars.data(), length, m_types.data());
    std::vector<FriBidiBracketType> brackets(count);
    fribidi_get_bracket_types(chars.data(), length, m_types.data(), brackets.data());
    std::vector<FriBidiLevel> levels(count, 0);
    const FriBidiLevel maxLevel =
        fribidi_get_par_embedding_levels_ex(m_types.data(), brackets.data(), length, &parType, levels.data());
    m_baseLevel = LevelOfParType(parType);
    if (maxLevel == 0) {
        // The library could not allocate: the text stays in logical order.
        std::fill(m_levels.begin(), m_levels.end(), m_baseLevel);
        return;
    }
    std::copy(levels.begin(), levels.end(), m_levels.begin());
}

bool BidiParagraph::IsStrongLetter(size_t i) const
{
    return FRIBIDI_IS_LETTER(m_types[i]) != 0;
}

bool BidiParagraph::IsSpaceOrTab(size_t i) const
{
    return m_types[i] == FRIBIDI_TYPE_WS || m_types[i] == FRIBIDI_TYPE_SS;
}

bool BidiParagraph::IsRemovedByX9(size_t i) const
{
    return FRIBIDI_IS_EXPLICIT_OR_BN(m_types[i]) != 0;
}

std::vector<uint8_t> BidiParagraph::LineLevels(size_t begin, size_t end) const
{
    end = std::min(end, m_types.size());
    begin = std::min(begin, end);
    const size_t count = end - begin;
    std::vector<FriBidiLevel> levels(m_levels.begin() + static_cast<std::ptrdiff_t>(begin),
                                     m_levels.begin() + static_cast<std::ptrdiff_t>(end));
    Reorder(m_types.data() + begin, levels.data(), count, m_baseLevel);
    return std::vector<uint8_t>(levels.begin(), levels.end());
}

std::vector<int32_t> BidiParagraph::VisualOrder(size_t begin, size_t end) const
{
    end = std::min(end, m_types.size());
    begin = std::min(begin, end);
    std::vector<FriBidiLevel> levels(m_levels.begin() + static_cast<std::ptrdiff_t>(begin),
                                     m_levels.begin() + static_cast<std::ptrdiff_t>(end));
    return Reorder(m_types.data() + begin, levels.data(), end - begin, m_baseLevel);
}

std::vector<int32_t> BidiParagraph::VisualOrderOfRuns(const std::vector<uint8_t>& runLevels)
{
    // Runs carry their levels already reset for the line end: typed as
    // other neutrals, none of them is touched again by rule L1.
    const std::vector<FriBidiCharType> types(runLevels.size(), FRIBIDI_TYPE_ON);
    std::vector<FriBidiLevel> levels(runLevels.begin(), runLevels.end());
    return Reorder(types.data(), levels.data(), runLevels.size(), 0);
}

char32_t BidiParagraph::Mirrored(char32_t c)
{
    FriBidiChar mirrored = c;
    return fribidi_get_mirror_char(c, &mirrored) ? static_cast<char32_t>(mirrored) : c;
}

} // namespace orvia
