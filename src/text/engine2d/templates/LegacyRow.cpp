#include "text/engine2d/templates/LegacyRow.h"

#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/RowShaper.h"

#include <algorithm>
#include <cmath>

std::unique_ptr<CLegacyRow> CLegacyRow::Clone() const
{
    auto copy = std::make_unique<CLegacyRow>();
    copy->m_entries.reserve(m_entries.size());
    for (const CLegacyRowEntry& e : m_entries)
        copy->m_entries.push_back(e.Clone());
    for (const CLegacyRowEntry& e : m_underlines)
        copy->m_underlines.push_back(e.Clone());
    copy->m_dScaling = m_dScaling;
    copy->m_start = m_start;
    copy->m_nHeight = m_nHeight;
    copy->m_nAscent = m_nAscent;
    copy->m_fTextWidth = m_fTextWidth;
    copy->m_wChangeCount = m_wChangeCount;
    copy->m_bContinuation = m_bContinuation;
    copy->m_frame = m_frame;
    copy->m_fNaturalWidth = m_fNaturalWidth;
    return copy;
}

CLegacyRowEntry& CLegacyRow::GetEntry(int32_t index)
{
    if (index < 0 || index >= EntryCount())
        throw std::out_of_range("row entry index");
    return m_entries[static_cast<size_t>(index)];
}

const CLegacyRowEntry& CLegacyRow::GetEntry(int32_t index) const
{
    return const_cast<CLegacyRow*>(this)->GetEntry(index);
}

CLegacyRowEntry* CLegacyRow::EntryAt(int32_t index)
{
    return index >= 0 && index < EntryCount() ? &m_entries[static_cast<size_t>(index)] : nullptr;
}

int32_t CLegacyRow::NonSpaceEntryCount() const
{
    return static_cast<int32_t>(std::count_if(m_entries.begin(), m_entries.end(), [](const CLegacyRowEntry& e) {
        return e.GetCharacter() && !e.GetCharacter()->IsSpace();
    }));
}

void CLegacyRow::InsertEntry(int32_t index, CLegacyRowEntry entry)
{
    index = std::clamp(index, 0, EntryCount());
    m_entries.insert(m_entries.begin() + index, std::move(entry));
    Renumber();
}

bool CLegacyRow::DeleteRowEntry(int32_t index)
{
    if (index < 0 || index >= EntryCount())
        return false;
    m_entries.erase(m_entries.begin() + index);
    Renumber();
    return true;
}

int32_t CLegacyRow::WrapIndex(float width) const
{
    float pen = 0.0f;
    int32_t overflow = EntryCount();
    for (int32_t i = 0; i < EntryCount(); ++i) {
        const CMyCharObj* c = m_entries[static_cast<size_t>(i)].GetCharacter();
        if (!c)
            continue;
        const float advance = c->Advance();
        if (c->Code() == U' ') {
            pen += advance;
            continue;
        }
        if (i > 0 && pen + advance > width) {
            overflow = i;
            break;
        }
        pen += advance;
    }
    if (overflow >= EntryCount())
        return 0;
    for (int32_t i = overflow; i > 0; --i) {
        const CMyCharObj* c = m_entries[static_cast<size_t>(i - 1)].GetCharacter();
        if (c && c->Code() == U' ')
            return i;
    }
    return overflow;
}

std::unique_ptr<CLegacyRow> CLegacyRow::SplitAt(int32_t index)
{
    index = std::clamp(index, 0, EntryCount());
    auto next = std::make_unique<CLegacyRow>();
    next->m_entries.assign(std::make_move_iterator(m_entries.begin() + index),
                           std::make_move_iterator(m_entries.end()));
    m_entries.erase(m_entries.begin() + index, m_entries.end());
    m_underlines.clear();
    next->m_frame = m_frame;
    next->m_pData = m_pData;
    next->Renumber();
    Renumber();
    return next;
}

void CLegacyRow::Append(CLegacyRow& next)
{
    m_entries.insert(m_entries.end(), std::make_move_iterator(next.m_entries.begin()),
                     std::make_move_iterator(next.m_entries.end()));
    next.m_entries.clear();
    m_underlines.clear();
    next.m_underlines.clear();
    Renumber();
}

int32_t CLegacyRow::BackSpaceRowEntry(int32_t count, int32_t position)
{
    int32_t removed = 0;
    position = std::min(position, EntryCount());
    while (removed < count && position > 0) {
        --position;
        m_entries.erase(m_entries.begin() + position);
        ++removed;
    }
    if (removed)
        Renumber();
    return removed;
}

int32_t CLegacyRow::HandleChar(std::unique_ptr<CMyCharObj> character, int32_t index, int32_t generation)
{
    index = std::clamp(index, 0, EntryCount());
    InsertEntry(index, CLegacyRowEntry(std::move(character), 0, generation));
    return index;
}

void CLegacyRow::EraseRow()
{
    m_entries.clear();
    m_underlines.clear();
    m_fTextWidth = 0.0f;
    RaiseChangeCount();
}

bool CLegacyRow::DeleteBlurEntry(int32_t index)
{
    CLegacyRowEntry* entry = EntryAt(index);
    if (!entry || !entry->GetCharacter() || !entry->GetCharacter()->GetBlurElement())
        return false;
    entry->GetCharacter()->SetBlurElement(nullptr);
    return true;
}

void CLegacyRow::SetUnderlineVisibleFlag()
{
    for (CLegacyRowEntry& e : m_underlines)
        e.SetFlags(0);
}

void CLegacyRow::BaselineAdjust(int32_t minimumHeight, int32_t minimumAscent)
{
    int32_t ascent = 0;
    int32_t descent = 0;
    bool any = false;
    for (const CLegacyRowEntry& e : m_entries) {
        if (const CMyCharObj* c = e.GetCharacter()) {
            ascent = std::max(ascent, c->GetMetrics().ascent);
            descent = std::max(descent, c->GetMetrics().descent);
            any = true;
        }
    }
    if (!any) {
        m_nHeight = minimumHeight;
        m_nAscent = minimumAscent;
        return;
    }
    m_nAscent = ascent;
    m_nHeight = ascent + descent;
}

void CLegacyRow::Renumber()
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        m_entries[i].SetPosition(static_cast<int32_t>(i));
    RaiseChangeCount();
}

void CLegacyRow::SetFrame(const Frame& frame, CMyDisplayData* data)
{
    m_frame = frame;
    m_start = frame.start;
    if (data)
        m_pData = data;
}

std::vector<CMyElementObj*> CLegacyRow::Characters() const
{
    std::vector<CMyElementObj*> out;
    out.reserve(m_entries.size());
    for (const CLegacyRowEntry& e : m_entries) {
        if (e.GetCharacter())
            out.push_back(e.GetCharacter());
    }
    return out;
}

float CLegacyRow::RowAdjust(CMyDisplayData* data)
{
    if (data)
        m_pData = data;
    const std::vector<CMyElementObj*> characters = Characters();
    m_pens.assign(m_entries.size(), 0.0f);
    m_visual.clear();
    float width = 0.0f;
    if (m_pData) {
        const auto placement =
            orvia::engine2d::RowShaper::Place(*m_pData, characters, {}, CMyDisplayData::kDefaultTabSpacing);
        // Entry indices of the characters (entries without one get no pen).
        std::vector<int32_t> entryOf;
        for (size_t i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].GetCharacter())
                entryOf.push_back(static_cast<int32_t>(i));
        }
        for (size_t k = 0; k < characters.size(); ++k)
            m_pens[static_cast<size_t>(entryOf[k])] = placement.pens[k];
        for (int32_t k : placement.visual)
            m_visual.push_back(entryOf[static_cast<size_t>(k)]);
        width = placement.width;
    } else {
        for (size_t i = 0; i < m_entries.size(); ++i) {
            m_pens[i] = width;
            m_visual.push_back(static_cast<int32_t>(i));
            if (const CMyCharObj* c = m_entries[i].GetCharacter())
                width += c->Advance();
        }
    }
    int32_t minimumHeight = m_frame.emptyHeight;
    int32_t minimumAscent = m_frame.emptyAscent;
    if (minimumHeight <= 0 && m_pData) {
        const auto& fm = m_pData->Measurer().Metrics(m_pData->DefaultFont(), m_pData->DefaultEffects());
        minimumHeight = fm.ascent + fm.descent;
        minimumAscent = fm.ascent;
    }
    BaselineAdjust(minimumHeight, minimumAscent);
    m_fTextWidth = width;
    m_fNaturalWidth = width;
    return width;
}

void CLegacyRow::CaretJustify(int32_t justification, int32_t width, int32_t flags)
{
    if (justification >= orvia::engine2d::kJustifyLeft && justification <= orvia::engine2d::kJustifyFull)
        m_frame.justification = justification;
    if (width > 0)
        m_frame.width = width;
    if ((flags & 1) || m_pens.size() != m_entries.size())
        RowAdjust();
    const double pen = m_fNaturalWidth;
    const int32_t frameWidth = m_frame.width;
    int32_t spaces = 0;
    for (const CLegacyRowEntry& e : m_entries)
        spaces += e.GetCharacter() && e.GetCharacter()->Code() == U' ' ? 1 : 0;
    const double scale = (m_frame.sizeToFit && frameWidth > 0 && pen > frameWidth) ? frameWidth / pen : 1.0;
    const int32_t justify = m_frame.justification;
    const double extraPerSpace = (justify == orvia::engine2d::kJustifyFull && spaces > 0 && !m_frame.lastRow
                                  && pen * scale < frameWidth)
        ? (frameWidth - pen * scale) / spaces / scale
        : 0.0;
    int32_t offset = 0;
    if (justify == orvia::engine2d::kJustifyCentre)
        offset = static_cast<int32_t>(std::floor((frameWidth - pen * scale) / 2.0));
    else if (justify == orvia::engine2d::kJustifyRight)
        offset = static_cast<int32_t>(std::floor(frameWidth - pen * scale));
    const int32_t startX = m_frame.start.x + offset;
    const int32_t top = m_frame.start.y;
    double extra = 0.0;
    for (int32_t i : m_visual) {
        CMyCharObj* c = m_entries[static_cast<size_t>(i)].GetCharacter();
        if (!c)
            continue;
        const CMyCharObj::Metrics& m = c->GetMetrics();
        const double intended = startX + (m_pens[static_cast<size_t>(i)] + extra) * scale;
        const int32_t x = static_cast<int32_t>(std::lround(intended / scale));
        c->SetOrigin(x + static_cast<int32_t>(std::lround(m.offsetX)),
                     top + m_nAscent - m.ascent - static_cast<int32_t>(std::lround(m.offsetY)));
        if (i < static_cast<int32_t>(m_underlines.size())) {
            if (CMyCharObj* u = m_underlines[static_cast<size_t>(i)].GetCharacter())
                u->SetOrigin(x, top + m_nAscent - u->GetMetrics().ascent);
        }
        if (c->Code() == U' ')
            extra += extraPerSpace;
    }
    m_start = m_frame.start;
    m_dScaling = scale;
    m_fTextWidth = static_cast<float>(pen + extra);
    // The row's box in the characters' (unscaled) pixels, which the colour
    // ramps of its characters span.
    constexpr double kLimit = 1 << 30;
    const double left = std::clamp(std::round(startX / scale), -kLimit, kLimit);
    const double right = std::clamp(left + std::ceil(pen + extra), -kLimit, kLimit);
    const double bottom = std::clamp(static_cast<double>(top) + m_nHeight, -kLimit, kLimit);
    const orvia::engine2d::Rect32 box{static_cast<int32_t>(left), top, static_cast<int32_t>(right),
                                      static_cast<int32_t>(bottom)};
    for (std::vector<CLegacyRowEntry>* entries : {&m_entries, &m_underlines}) {
        for (CLegacyRowEntry& entry : *entries) {
            if (CMyCharObj* c = entry.GetCharacter())
                c->SetRowBox(box);
        }
    }
}
