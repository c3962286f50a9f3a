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

// The library's working buffers of this thread, kept from paragraph to
// paragraph so that analysing a row again allocates nothing once they have
// grown.
struct BidiScratch
{
    std::vector<FriBidiBracketType> brackets;
    std::vector<FriBidiLevel> levels;
    std::vector<FriBidiCharType> types;
    std::vector<FriBidiStrIndex> map;
};

BidiScratch& BidiScratchOfThread()
{
    thread_local BidiScratch scratch;
    return scratch;
}

// Rule L2 through the library on a line of levels whose types are given; the
// levels take rule L1's reset of the line end. The display order is left in
// the thread's scratch map.
const std::vector<FriBidiStrIndex>& ReorderIntoScratch(const FriBidiCharType* types, FriBidiLevel* levels,
                                                       size_t count, uint8_t baseLevel)
{
    std::vector<FriBidiStrIndex>& map = BidiScratchOfThread().map;
    map.resize(count);
    std::iota(map.begin(), map.end(), 0);
    if (count > 0) {
        const FriBidiParType base = (baseLevel & 1) ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
        const FriBidiLevel ok = fribidi_reorder_line(0, types, static_cast<FriBidiStrIndex>(count), 0, base, levels,
                                                     nullptr, map.data());
        if (ok == 0)
            std::iota(map.begin(), map.end(), 0);   // out of memory: logical order
    }
    return map;
}

// Types that, without any right-to-left letter, Arabic digit, explicit
// control or paragraph separator beside them, resolve to level 0 in a
// left-to-right paragraph: European digits and their separators take the
// paragraph's left-to-right start (rule W7), neutrals lie between
// left-to-right ends (N1), and the line end is at level 0 already (L1).
bool ResolvesToLevelZero(FriBidiCharType type)
{
    switch (type) {
    case FRIBIDI_TYPE_LTR:
    case FRIBIDI_TYPE_EN:
    case FRIBIDI_TYPE_ES:
    case FRIBIDI_TYPE_ET:
    case FRIBIDI_TYPE_CS:
    case FRIBIDI_TYPE_NSM:
    case FRIBIDI_TYPE_BN:
    case FRIBIDI_TYPE_SS:
    case FRIBIDI_TYPE_WS:
    case FRIBIDI_TYPE_ON:
        return true;
    default:
        return false;
    }
}

// Whether a paragraph of these types is all at level 0: only the types
// above, in a paragraph that runs left to right (given so, or chosen by its
// first left-to-right letter, or by the fallback level without one).
bool AllAtLevelZero(const std::vector<uint32_t>& types, BidiParagraph::Direction direction, uint8_t fallbackLevel)
{
    if (direction == BidiParagraph::Direction::RightToLeft)
        return false;
    bool leftToRightLetter = false;
    for (const uint32_t type : types) {
        if (!ResolvesToLevelZero(type))
            return false;
        leftToRightLetter = leftToRightLetter || type == FRIBIDI_TYPE_LTR;
    }
    return direction == BidiParagraph::Direction::LeftToRight || leftToRightLetter || (fallbackLevel & 1) == 0;
}

} // namespace

BidiParagraph::BidiParagraph(const char32_t* text, size_t count, Direction direction, uint8_t fallbackLevel)
{
    Analyse(text, count, direction, fallbackLevel);
}

void BidiParagraph::Analyse(const char32_t* text, size_t count, Direction direction, uint8_t fallbackLevel)
{
    m_types.resize(count);
    m_levels.assign(count, 0);
    FriBidiParType parType = ParTypeOf(direction, fallbackLevel);
    m_baseLevel = (direction == Direction::FirstStrong) ? (fallbackLevel & 1) : LevelOfParType(parType);
    m_allLevelZero = m_baseLevel == 0;
    if (count == 0)
        return;
    static_assert(sizeof(FriBidiChar) == sizeof(char32_t));
    const auto* chars = reinterpret_cast<const FriBidiChar*>(text);
    const FriBidiStrIndex length = static_cast<FriBidiStrIndex>(count);
    fribidi_get_bidi_types(chars, length, m_types.data());
    if (AllAtLevelZero(m_types, direction, fallbackLevel)) {
        m_baseLevel = 0;
        m_allLevelZero = true;
        return;
    }
    m_allLevelZero = false;
    BidiScratch& scratch = BidiScratchOfThread();
    scratch.brackets.resize(count);
    fribidi_get_bracket_types(chars, length, m_types.data(), scratch.brackets.data());
    scratch.levels.assign(count, 0);
    const FriBidiLevel maxLevel = fribidi_get_par_embedding_levels_ex(m_types.data(), scratch.brackets.data(), length,
                                                                      &parType, scratch.levels.data());
    m_baseLevel = LevelOfParType(parType);
    if (maxLevel == 0) {
        // The library could not allocate: the text stays in logical order.
        std::fill(m_levels.begin(), m_levels.end(), m_baseLevel);
        m_allLevelZero = m_baseLevel == 0;
        return;
    }
    std::copy(scratch.levels.begin(), scratch.levels.end(), m_levels.begin());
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
    std::vector<uint8_t> levels;
    LineLevels(begin, end, levels);
    return levels;
}

void BidiParagraph::LineLevels(size_t begin, size_t end, std::vector<uint8_t>& out) const
{
    end = std::min(end, m_types.size());
    begin = std::min(begin, end);
    const size_t count = end - begin;
    if (m_allLevelZero) {
        out.assign(count, 0);
        return;
    }
    std::vector<FriBidiLevel>& levels = BidiScratchOfThread().levels;
    levels.assign(m_levels.begin() + static_cast<std::ptrdiff_t>(begin),
                  m_levels.begin() + static_cast<std::ptrdiff_t>(end));
    ReorderIntoScratch(m_types.data() + begin, levels.data(), count, m_baseLevel);
    out.assign(levels.begin(), levels.end());
}

std::vector<int32_t> BidiParagraph::VisualOrder(size_t begin, size_t end) const
{
    end = std::min(end, m_types.size());
    begin = std::min(begin, end);
    std::vector<FriBidiLevel>& levels = BidiScratchOfThread().levels;
    levels.assign(m_levels.begin() + static_cast<std::ptrdiff_t>(begin),
                  m_levels.begin() + static_cast<std::ptrdiff_t>(end));
    const std::vector<FriBidiStrIndex>& map = ReorderIntoScratch(m_types.data() + begin, levels.data(), end - begin,
                                                                 m_baseLevel);
    return std::vector<int32_t>(map.begin(), map.end());
}

std::vector<int32_t> BidiParagraph::VisualOrderOfRuns(const std::vector<uint8_t>& runLevels)
{
    std::vector<int32_t> order;
    VisualOrderOfRuns(runLevels, order);
    return order;
}

void BidiParagraph::VisualOrderOfRuns(const std::vector<uint8_t>& runLevels, std::vector<int32_t>& out)
{
    // Runs carry their levels already reset for the line end: typed as
    // other neutrals, none of them is touched again by rule L1.
    BidiScratch& scratch = BidiScratchOfThread();
    scratch.types.assign(runLevels.size(), FRIBIDI_TYPE_ON);
    scratch.levels.assign(runLevels.begin(), runLevels.end());
    const std::vector<FriBidiStrIndex>& map =
        ReorderIntoScratch(scratch.types.data(), scratch.levels.data(), runLevels.size(), 0);
    out.assign(map.begin(), map.end());
}

char32_t BidiParagraph::Mirrored(char32_t c)
{
    FriBidiChar mirrored = c;
    return fribidi_get_mirror_char(c, &mirrored) ? static_cast<char32_t>(mirrored) : c;
}

} // namespace orvia
