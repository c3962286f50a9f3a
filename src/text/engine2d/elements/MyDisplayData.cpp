#include "text/engine2d/elements/MyDisplayData.h"

#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyBitmapObj.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/RowShaper.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRowBased.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_map>

using orvia::engine2d::Rect32;

std::atomic<double> CMyDisplayData::M_dPixelAspect{0.9};

namespace {

// Row geometry adds stored values (leading, indents, rectangle edges) that a
// damaged record can set to any 32-bit number: sums are taken wide and held
// at the 32-bit range instead of wrapping.
int32_t ClampToInt32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

int32_t ClampToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int32_t>(std::clamp(value, double{INT32_MIN}, double{INT32_MAX}));
}

// How far the text of a row is moved right inside `width` by a justification.
int32_t JustifyOffset(int32_t justify, int32_t width, float textWidth)
{
    switch (justify) {
    case orvia::engine2d::kJustifyCentre:
        return ClampToInt32(std::floor((static_cast<double>(width) - textWidth) / 2.0));
    case orvia::engine2d::kJustifyRight:
        return ClampToInt32(std::floor(static_cast<double>(width) - textWidth));
    default:
        return 0;
    }
}

} // namespace

void CMyDisplayData::SetPixelAspect(double aspect)
{
    if (!(aspect > 0.0) || !std::isfinite(aspect) || aspect == 1.0)
        aspect = 0.9;
    M_dPixelAspect.store(aspect, std::memory_order_relaxed);
}

CMyDisplayData::CMyDisplayData(CGlyphFontCache* cache)
    : m_defaultFont(orvia::engine2d::DefaultLogFont()), m_measurer(cache), m_fontCache(CGlyphPageStore::For(cache))
{
    m_rows.emplace(1, std::make_unique<CMyElementRow>(1));
    m_rowOrder.push_back(1);
}

CMyDisplayData::~CMyDisplayData()
{
    m_elements.RemoveAll();
}

// ---- rows ------------------------------------------------------------------

CMyElementRow* CMyDisplayData::GetRow(uint16_t key) const
{
    auto it = m_rows.find(key);
    return it == m_rows.end() ? nullptr : it->second.get();
}

CMyElementRow* CMyDisplayData::RowAt(int32_t index) const
{
    if (index < 0 || index >= static_cast<int32_t>(m_rowOrder.size()))
        return nullptr;
    return GetRow(m_rowOrder[static_cast<size_t>(index)]);
}

int32_t CMyDisplayData::RowIndexOf(uint16_t key) const
{
    auto it = std::find(m_rowOrder.begin(), m_rowOrder.end(), key);
    return it == m_rowOrder.end() ? -1 : static_cast<int32_t>(it - m_rowOrder.begin());
}

uint16_t CMyDisplayData::FreeRowKey() const
{
    uint16_t key = 1;
    for (const auto& [used, row] : m_rows) {
        if (used != key)
            break;
        ++key;
    }
    return key <= kMaxRows ? key : 0;
}

CMyElementRow* CMyDisplayData::InsertRowAfter(uint16_t after)
{
    const uint16_t key = FreeRowKey();
    if (!key)
        return nullptr;
    const int32_t index = after == 0 ? -1 : RowIndexOf(after);
    auto row = std::make_unique<CMyElementRow>(key);
    CMyElementRow* raw = row.get();
    m_rows.emplace(key, std::move(row));
    m_rowOrder.insert(m_rowOrder.begin() + (index + 1), key);
    Touch();
    return raw;
}

bool CMyDisplayData::RemoveRow(uint16_t key)
{
    const int32_t index = RowIndexOf(key);
    if (index < 0 || m_rowOrder.size() <= 1)
        return false;
    m_rowOrder.erase(m_rowOrder.begin() + index);
    m_rows.erase(key);
    Touch();
    return true;
}

void CMyDisplayData::ResetRows(std::vector<CMyElementRow> rows)
{
    if (rows.empty())
        rows.emplace_back(1);
    m_rows.clear();
    m_rowOrder.clear();
    for (CMyElementRow& row : rows) {
        const uint16_t key = row.Key();
        m_rowOrder.push_back(key);
        m_rows[key] = std::make_unique<CMyElementRow>(std::move(row));
    }
    Touch();
}

bool CMyDisplayData::SwapRowOrder(int32_t a, int32_t b)
{
    const int32_t n = static_cast<int32_t>(m_rowOrder.size());
    if (a < 0 || b < 0 || a >= n || b >= n || a == b)
        return false;
    std::swap(m_rowOrder[static_cast<size_t>(a)], m_rowOrder[static_cast<size_t>(b)]);
    m_elements.CheckSort(m_rowOrder);
    Touch();
    return true;
}

void CMyDisplayData::SwapContent(CMyDisplayData& other)
{
    m_elements.Swap(other.m_elements);
    m_rows.swap(other.m_rows);
    m_rowOrder.swap(other.m_rowOrder);
    m_effectMap.Swap(other.m_effectMap);
    m_embedded.Swap(other.m_embedded);
    m_rotations.Swap(other.m_rotations);
    std::swap(m_defaultFont, other.m_defaultFont);
    std::swap(m_defaultEffects, other.m_defaultEffects);
    std::swap(m_rcText, other.m_rcText);
    std::swap(m_nJustify, other.m_nJustify);
    std::swap(m_nTabSpacing, other.m_nTabSpacing);
    std::swap(m_nEraseGeneration, other.m_nEraseGeneration);
    for (CMyDisplayData* dd : {this, &other}) {
        for (int32_t r = 1; r < dd->m_elements.GetNumberOfTextRegions(); ++r)
            dd->m_elements.GetTextRegionPtr(r)->SetOwner(dd);
    }
    Touch();
    other.Touch();
}

// ---- fonts -------------------------------------------------------------------

uint16_t CMyDisplayData::FontIdFor(const LOGFONTA& font, const EFFPAR& effects)
{
    uint16_t found = CMyMapWordToObj<CMyFontEffect>::kNoKey;
    m_effectMap.ForEach([&](uint16_t key, const auto& entry) {
        if (found == CMyMapWordToObj<CMyFontEffect>::kNoKey && entry.m_pData && entry.m_pData->Matches(font, effects))
            found = key;
    });
    if (found != CMyMapWordToObj<CMyFontEffect>::kNoKey) {
        if (m_effectMap.RefCount(found) == 0)
            m_effectMap.SetRefCount(found, 1);
        return found;
    }
    return m_effectMap.Add(std::make_unique<CMyFontEffect>(font, effects));
}

bool CMyDisplayData::GetFontEffect(const CMyElementObj* element, LOGFONTA* font, EFFPAR* effects) const
{
    if (!element)
        return false;
    if (element->Kind() == orvia::engine2d::kElementRowBased) {
        LOGFONTA f;
        EFFPAR e;
        static_cast<const CLegacy2DElement*>(element)->RowBased()->TextFont(f, e);
        if (font)
            *font = f;
        if (effects)
            *effects = e;
        return true;
    }
    if (element->Kind() != orvia::engine2d::kElementCharacter)
        return false;
    const CMyFontEffect* entry = FontEntry(static_cast<const CMyCharObj*>(element)->CALFontID());
    if (!entry)
        return false;
    if (font)
        *font = entry->m_font;
    if (effects)
        *effects = entry->m_effects;
    return true;
}

void CMyDisplayData::RecountFonts()
{
    // The counts and keys are kept from call to call: a clock's text change
    // recounts on air. A text uses a handful of fonts.
    std::vector<std::pair<uint16_t, int32_t>>& counts = m_fontCounts;
    counts.clear();
    auto count = [&](const CMyCharObj* c) {
        if (!c)
            return;
        const uint16_t id = c->CALFontID();
        const auto found = std::find_if(counts.begin(), counts.end(), [id](const auto& n) { return n.first == id; });
        if (found != counts.end())
            ++found->second;
        else
            counts.emplace_back(id, 1);
    };
    for (const auto& e : m_elements.Elements()) {
        if (e->Kind() == orvia::engine2d::kElementCharacter) {
            count(static_cast<const CMyCharObj*>(e.get()));
        } else if (e->Kind() == orvia::engine2d::kElementRowBased) {
            for (const auto& row : static_cast<const CLegacy2DElement*>(e.get())->RowBased()->LegacyRowArray()) {
                for (const CLegacyRowEntry& entry : row->Entries())
                    count(entry.GetCharacter());
                for (const CLegacyRowEntry& entry : row->UnderlineEntries())
                    count(entry.GetCharacter());
            }
        }
    }
    std::vector<uint16_t>& keys = m_fontKeys;
    keys.clear();
    m_effectMap.ForEach([&](uint16_t key, const auto&) { keys.push_back(key); });
    for (uint16_t key : keys) {
        const auto found = std::find_if(counts.begin(), counts.end(), [key](const auto& n) { return n.first == key; });
        const int32_t n = found != counts.end() ? found->second : 0;
        m_effectMap.SetRefCount(key, n);
        if (n == 0)
            m_effectMap.Release(key, true);
    }
}

void CMyDisplayData::RecountEmbedded()
{
    std::unordered_map<uint16_t, int32_t> counts;
    for (const auto& e : m_elements.Elements()) {
        if (e->IsImage())
            ++counts[e->Key()];
    }
    std::vector<uint16_t> keys;
    m_embedded.ForEach([&](uint16_t key, const auto&) { keys.push_back(key); });
    for (uint16_t key : keys)
        m_embedded.SetRefCount(key, counts.count(key) ? counts[key] : 0);
}

void CMyDisplayData::SetDefaultFontEffect(const LOGFONTA& font, const EFFPAR& effects)
{
    m_defaultFont = font;
    m_defaultEffects = effects;
    Touch();
}

void CMyDisplayData::FontEffectOf(const CMyCharObj& character, LOGFONTA& font, EFFPAR& effects) const
{
    const CMyFontEffect* entry = FontEntry(character.CALFontID());
    font = entry ? entry->m_font : m_defaultFont;
    effects = entry ? entry->m_effects : m_defaultEffects;
}

void CMyDisplayData::ApplyMetrics(CMyCharObj& character, const orvia::engine2d::TextMeasurer::CharMetrics& cm,
                                  const orvia::engine2d::TextMeasurer::FontMetrics& fm, uint8_t level)
{
    CMyCharObj::Metrics m;
    m.advance = cm.advance;
    m.glyphLeft = cm.left;
    m.glyphTop = cm.top;
    m.glyphWidth = cm.width;
    m.glyphHeight = cm.height;
    m.ascent = fm.ascent;
    m.descent = fm.descent;
    m.faceId = cm.faceId;
    m.glyph = cm.glyph;
    m.emPixels = cm.emPixels;
    m.offsetX = cm.offsetX;
    m.offsetY = cm.offsetY;
    m.level = level;
    m.xScale = static_cast<float>(fm.xScale);
    character.SetMetrics(m);
    if (m.faceId >= 0 && m_registeredFaces.insert(m.faceId).second)
        m_fontCache.RegisterFace(m_measurer.FaceById(m.faceId));
}

void CMyDisplayData::MeasureChar(CMyCharObj& character)
{
    const CMyFontEffect* entry = FontEntry(character.CALFontID());
    const LOGFONTA& font = entry ? entry->m_font : m_defaultFont;
    const EFFPAR& effects = entry ? entry->m_effects : m_defaultEffects;
    const auto& fm = m_measurer.Metrics(font, effects);
    const CMyCharObj::Metrics before = character.GetMetrics();
    orvia::engine2d::TextMeasurer::CharMetrics cm = m_measurer.Measure(character.Code(), font, effects);
    // A shaped character in the same face and size keeps its shaped glyph and
    // advance (a contextual form, a kerned advance): only the row's layout
    // shapes it again.
    const bool keepShape = before.shaped && before.faceId == cm.faceId && before.emPixels == cm.emPixels;
    if (keepShape) {
        cm.glyph = before.glyph;
        cm.advance = before.advance;
        cm.left = before.glyphLeft;
        cm.top = before.glyphTop;
        cm.width = before.glyphWidth;
        cm.height = before.glyphHeight;
        cm.offsetX = before.offsetX;
        cm.offsetY = before.offsetY;
    }
    ApplyMetrics(character, cm, fm, before.level);
    if (keepShape) {
        CMyCharObj::Metrics m = character.GetMetrics();
        m.shaped = true;
        character.SetMetrics(m);
    }
}

bool CMyDisplayData::RecacheChar(CMyCharObj* character)
{
    if (!character)
        return false;
    MeasureChar(*character);
    if (character->FontCacheID() < 0)
        return false;
    CCacheChar entry = CCacheChar::For(*character, *this);
    return m_fontCache.CacheChar(entry);
}

// ---- layout ------------------------------------------------------------------

void CMyDisplayData::Layout()
{
    ++m_nLayoutCount;
    int32_t top = m_rcText.top;
    const bool wrap = m_bWordWrap || CPelmar2dCGWnd::M_bWordWrap.load();
    // The free elements of every row, in list order, gathered in one pass
    // into the lists kept from the last layout (their buffers reused).
    if (m_layoutRows.size() > m_rows.size() + kLayoutRowListsKept)
        m_layoutRows.clear();
    for (auto& [key, list] : m_layoutRows)
        list.clear();
    for (const auto& e : m_elements.Elements()) {
        if (e->Kind() != orvia::engine2d::kElementRowBased)
            m_layoutRows[e->Line()].push_back(e.get());
    }
    for (size_t i = 0; i < m_rowOrder.size(); ++i) {
        CMyElementRow* row = GetRow(m_rowOrder[i]);
        // A reference stays valid while other keys are added.
        std::vector<CMyElementObj*>& elements = m_layoutRows[static_cast<int16_t>(row->Key())];
        size_t breakAt = 0;
        if (wrap && WrapRow(*row, elements, breakAt)) {
            // The tail went to the new row that now follows this one.
            m_layoutRows[static_cast<int16_t>(m_rowOrder[i + 1])].assign(
                elements.begin() + static_cast<long>(breakAt), elements.end());
            elements.resize(breakAt);
        }
        LayoutRow(*row, top, elements);
        elements.clear();
    }
    for (auto& [key, list] : m_layoutRows)
        list.clear();   // no element pointer is kept past the layout
    for (const auto& e : m_elements.Elements()) {
        if (e->Kind() != orvia::engine2d::kElementRowBased)
            continue;
        const Rect32 placement{e->GetX(), e->GetY(), e->GetX() + e->Width(), e->GetY() + e->Height()};
        static_cast<CLegacy2DElement*>(e.get())->RowBased()->Layout(placement);
    }
    ApplyAutoFollow();
}

void CMyDisplayData::LayoutRow(CMyElementRow& row, int32_t& top, const std::vector<CMyElementObj*>& elements)
{
    const int32_t width = ClampToInt32(int64_t{m_rcText.right} - m_rcText.left - row.IndentStart() - row.IndentEnd());
    orvia::engine2d::RowShaper::Placement& placement = m_placement;
    orvia::engine2d::RowShaper::Place(*this, elements, row.TabRecords(), m_nTabSpacing, placement);
    const float pen = placement.width;
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t leading = 0;
    int32_t spaces = 0;
    for (CMyElementObj* e : elements) {
        if (e->Kind() == orvia::engine2d::kElementCharacter) {
            auto* c = static_cast<CMyCharObj*>(e);
            const CMyCharObj::Metrics& m = c->GetMetrics();
            ascent = std::max(ascent, m.ascent);
            descent = std::max(descent, m.descent);
            if (const CMyFontEffect* entry = FontEntry(c->CALFontID()))
                leading = std::max(leading, entry->m_effects.leading);
            spaces += c->Code() == U' ' ? 1 : 0;
        } else {
            ascent = std::max(ascent, e->Height());
        }
    }
    if (elements.empty()) {
        const auto& fm = m_measurer.Metrics(m_defaultFont, m_defaultEffects);
        ascent = fm.ascent;
        descent = fm.descent;
        leading = m_defaultEffects.leading;
    }
    const int32_t justify = row.Justification() ? row.Justification() : m_nJustify;
    const bool lastRow = !m_rowOrder.empty() && m_rowOrder.back() == row.Key();
    const float extraPerSpace = (justify == orvia::engine2d::kJustifyFull && spaces > 0 && !lastRow && pen < width)
        ? (width - pen) / static_cast<float>(spaces)
        : 0.0f;
    const int32_t startX = ClampToInt32(int64_t{m_rcText.left} + row.IndentStart() + JustifyOffset(justify, width, pen));
    const int32_t baseline = ClampToInt32(int64_t{top} + ascent);
    float extra = 0.0f;
    for (int32_t index : placement.visual) {
        CMyElementObj* e = elements[static_cast<size_t>(index)];
        const int32_t x =
            ClampToInt32(startX + std::round(double{placement.pens[static_cast<size_t>(index)]} + extra));
        if (e->Kind() == orvia::engine2d::kElementCharacter) {
            auto* c = static_cast<CMyCharObj*>(e);
            const CMyCharObj::Metrics& m = c->GetMetrics();
            e->SetOrigin(ClampToInt32(x + std::round(double{m.offsetX})),
                         ClampToInt32(static_cast<double>(baseline) - m.ascent - std::round(double{m.offsetY})));
            if (c->Code() == U' ')
                extra += extraPerSpace;
        } else {
            e->SetOrigin(x, ClampToInt32(int64_t{baseline} - e->Height()));
        }
    }
    const int32_t height = std::max(ClampToInt32(int64_t{ascent} + descent + leading), 1);
    row.SetLayout(top, height, ascent, startX, pen + extra);
    // The row's box, which the colour ramps of its characters span.
    // A damaged record can make the row's width overflow to infinity: the
    // box saturates.
    const Rect32 box{startX, top, ClampToInt32(static_cast<double>(startX) + std::ceil(double{pen} + double{extra})),
                     ClampToInt32(int64_t{top} + height)};
    for (CMyElementObj* e : elements) {
        if (e->Kind() == orvia::engine2d::kElementCharacter)
            static_cast<CMyCharObj*>(e)->SetRowBox(box);
    }
    top = ClampToInt32(int64_t{top} + height);
}

bool CMyDisplayData::WrapRow(CMyElementRow& row, std::vector<CMyElementObj*>& elements, size_t& breakAt)
{
    const float width = static_cast<float>(m_rcText.Width() - row.IndentStart() - row.IndentEnd());
    orvia::engine2d::RowShaper::Shape(*this, elements);
    float pen = 0.0f;
    size_t overflow = elements.size();
    for (size_t i = 0; i < elements.size(); ++i) {
        CMyElementObj* e = elements[i];
        float advance = static_cast<float>(e->Width());
        if (e->Kind() == orvia::engine2d::kElementCharacter) {
            auto* c = static_cast<CMyCharObj*>(e);
            if (c->FontCacheID() == -2)
                MeasureChar(*c);
            advance = c->Advance();
            if (c->Code() == U' ') {   // trailing spaces may hang past the edge
                pen += advance;
                continue;
            }
        }
        if (i > 0 && pen + advance > width) {
            overflow = i;
            break;
        }
        pen += advance;
    }
    if (overflow >= elements.size())
        return false;
    breakAt = overflow;   // the first element of the new row
    for (size_t i = overflow; i > 0; --i) {
        const CMyElementObj* e = elements[i - 1];
        if (e->Kind() == orvia::engine2d::kElementCharacter && static_cast<const CMyCharObj*>(e)->Code() == U' ') {
            breakAt = i;
            break;
        }
    }
    CMyElementRow* next = InsertRowAfter(row.Key());
    if (!next)
        return false;
    next->SetJustification(row.Justification());
    next->SetIndents(row.IndentStart(), row.IndentEnd());
    for (const CRowTab& tab : row.TabRecords())
        next->AddTab(tab);
    for (size_t i = breakAt; i < elements.size(); ++i)
        elements[i]->SetLine(static_cast<int16_t>(next->Key()));
    return true;
}

void CMyDisplayData::ApplyAutoFollow()
{
    ++m_nLayoutCount;
    const int32_t regions = m_elements.GetNumberOfTextRegions();
    for (int32_t r = 2; r < regions; ++r) {
        CLegacy2DElement* element = m_elements.Get2DElementForTemplate(r);
        CLegacyRowBased* previous = m_elements.GetTextRegionPtr(r - 1);
        if (!element || !previous || !(element->RowBased()->FollowFlags() & 1))
            continue;
        const Rect32 box = previous->BoundingBox();
        if (box.IsEmpty())
            continue;
        const int32_t x = box.right + element->RowBased()->FollowSpacing();
        if (element->GetX() == x)
            continue;
        element->SetOrigin(x - element->Offset().x, element->GetY0());
        element->RowBased()->Layout({element->GetX(), element->GetY(), element->GetX() + element->Width(),
                                     element->GetY() + element->Height()});
    }
}

// ---- templates ---------------------------------------------------------------

CLegacyRowBased* CMyDisplayData::GetLegacyPtr(const QString& name) const
{
    CLegacyRowBased* caseless = nullptr;
    for (int32_t r = 1; r < m_elements.GetNumberOfTextRegions(); ++r) {
        CLegacyRowBased* rb = m_elements.GetTextRegionPtr(r);
        if (rb->Name() == name)
            return rb;
        if (!caseless && rb->Name().compare(name, Qt::CaseInsensitive) == 0)
            caseless = rb;
    }
    return caseless;
}

CLegacyRowBased* CMyDisplayData::GetLegacyPtrByNumber(int32_t number) const
{
    for (int32_t r = 1; r < m_elements.GetNumberOfTextRegions(); ++r) {
        CLegacyRowBased* rb = m_elements.GetTextRegionPtr(r);
        if (rb->Number() == number)
            return rb;
    }
    return nullptr;
}

CLegacyRowBased* CMyDisplayData::GetNextLegacyPtr(const CLegacyRowBased* previous) const
{
    const int32_t region = previous ? m_elements.RegionOf(previous) : 0;
    if (previous && region < 0)
        return nullptr;
    return m_elements.GetTextRegionPtr(region + 1);
}

int32_t CMyDisplayData::TemplateIndex(const CLegacyRowBased* rowBased) const
{
    const int32_t region = m_elements.RegionOf(rowBased);
    return region < 0 ? -1 : region - 1;
}

// ---- display data --------------------------------------------------------------

void CMyDisplayData::AppendFreeText(CDioTlsData& data) const
{
    for (size_t i = 0; i < m_rowOrder.size(); ++i) {
        const CMyElementRow* row = GetRow(m_rowOrder[i]);
        CDioTlsData::Row r;
        r.region = 0;
        r.key = row->Key();
        r.index = static_cast<int32_t>(i);
        r.top = row->Top();
        r.height = row->Height();
        r.ascent = row->Ascent();
        data.m_rows.push_back(r);
    }
    for (const auto& e : m_elements.Elements()) {
        if (e->IsDeleted())
            continue;
        CDioTlsData::Glyph g;
        g.kind = e->Kind();
        g.flags = static_cast<uint8_t>(e->AnimationMode() ? CDioTlsData::kGlyphOwnNode : 0);
        g.key = e->Key();
        g.line = e->Line();
        const Rect32 rc = e->GetRect();
        g.x = rc.left;
        g.y = rc.top;
        g.width = rc.Width();
        g.height = rc.Height();
        if (e->Kind() == orvia::engine2d::kElementRowBased) {
            g.region = m_elements.RegionOf(static_cast<const CLegacy2DElement*>(e.get())->RowBased());
            data.m_glyphs.push_back(g);
            continue;
        }
        if (e->Kind() == orvia::engine2d::kElementCharacter) {
            const auto* c = static_cast<const CMyCharObj*>(e.get());
            const CMyCharObj::Metrics& m = c->GetMetrics();
            g.flags |= c->IsMask() ? CDioTlsData::kGlyphMask : 0;
            g.fontId = c->CALFontID();
            g.code = c->Code();
            g.ascent = m.ascent;
            g.advance = m.advance;
            g.glyphLeft = m.glyphLeft;
            g.glyphTop = m.glyphTop;
            g.glyphWidth = m.glyphWidth;
            g.glyphHeight = m.glyphHeight;
            g.faceId = m.faceId;
            g.glyphIndex = m.glyph;
            g.emPixels = m.emPixels;
            g.xScale = m.xScale;
            g.rowBox = c->RowBox();
            const CMyFontEffect* entry = FontEntry(c->CALFontID());
            g.color = entry ? entry->m_effects.FaceColorWithAlpha() : m_defaultEffects.FaceColorWithAlpha();
        } else {
            g.ascent = e->Height();
        }
        data.m_glyphs.push_back(g);
    }
}

std::shared_ptr<CDioTlsData> CMyDisplayData::NewTlsData(int32_t parts) const
{
    auto data = std::make_shared<CDioTlsData>();
    data->m_nGeneration = ++m_nSnapshotGeneration;
    data->m_rcDisplay = m_rcText;
    if (parts & kTlsFonts) {
        auto fonts = std::make_shared<CDioTlsData::FontTable>();
        m_effectMap.ForEach([&](uint16_t key, const auto& entry) {
            if (entry.m_pData)
                fonts->emplace(key, *entry.m_pData);
        });
        data->m_fonts = std::move(fonts);
    }
    if (parts & kTlsFreeText)
        AppendFreeText(*data);
    if (parts & kTlsTemplates) {
        for (int32_t r = 1; r < m_elements.GetNumberOfTextRegions(); ++r)
            m_elements.GetTextRegionPtr(r)->AppendDisplay(*data, r);
    }
    return data;
}

std::shared_ptr<const CDioTlsData> CMyDisplayData::SetTlsData(std::shared_ptr<const CDioTlsData> data)
{
    return m_display.exchange(std::move(data));
}

std::shared_ptr<const CDioTlsData> CMyDisplayData::MergeRegion(const CDioTlsData& part)
{
    static const CDioTlsData empty;
    std::shared_ptr<const CDioTlsData> current = m_display.load();
    std::shared_ptr<const CDioTlsData> merged;
    do {
        merged = (current ? *current : empty).WithRegion(part.m_nRegion, part);
    } while (!m_display.compare_exchange_weak(current, merged));
    return merged;
}

void CMyDisplayData::Publish()
{
    SetTlsData(NewTlsData(kTlsAll));
}

bool CMyDisplayData::Displayable(bool withTemplates) const
{
    for (const auto& e : m_elements.Elements()) {
        if (e->IsDeleted())
            continue;
        if (e->IsImage())
            return true;
        if (e->Kind() == orvia::engine2d::kElementCharacter && !static_cast<const CMyCharObj*>(e.get())->IsSpace())
            return true;
        if (withTemplates && e->Kind() == orvia::engine2d::kElementRowBased) {
            const CLegacyRowBased* rb = static_cast<const CLegacy2DElement*>(e.get())->RowBased();
            if (rb->BackgroundKind() != 0 || !rb->GetUnicodeText(true, 13).trimmed().isEmpty())
                return true;
        }
    }
    return false;
}

// ---- deferred deletion -----------------------------------------------------------

void CMyDisplayData::DeferElement(std::unique_ptr<CMyElementObj> element)
{
    if (element)
        m_deferred.push_back(std::move(element));
}

std::vector<std::unique_ptr<CMyElementObj>> CMyDisplayData::TakeDeferredElements()
{
    std::vector<std::unique_ptr<CMyElementObj>> taken;
    taken.swap(m_deferred);
    return taken;
}

void CMyDisplayData::DeferredDelete()
{
    m_deferred.clear();
}
