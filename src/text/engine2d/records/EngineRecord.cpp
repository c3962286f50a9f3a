#include "text/engine2d/records/EngineRecord.h"

#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"
#include "text/engine2d/elements/MyBitmapObj.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/templates/Legacy2DElement.h"

#include <set>

namespace orvia::engine2d {

namespace {

constexpr int32_t kMaxTextSize = 1 << 20;   // pixels: bound of rectangles and sizes

[[noreturn]] void BadSchema(CArchive& ar)
{
    throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName);
}

void StoreRect(CArchive& ar, const Rect32& rc)
{
    ar << rc.left << rc.top << rc.right << rc.bottom;
}

Rect32 LoadRect(CArchive& ar)
{
    Rect32 rc;
    ar >> rc.left >> rc.top >> rc.right >> rc.bottom;
    if (rc.left < -kMaxTextSize || rc.top < -kMaxTextSize || rc.right > kMaxTextSize || rc.bottom > kMaxTextSize
        || rc.right < rc.left || rc.bottom < rc.top)
        BadSchema(ar);
    return rc;
}

void StoreRow(CArchive& ar, const CMyElementRow& row, uint32_t version)
{
    ar << row.Key() << row.Justification() << row.IndentStart() << row.IndentEnd() << row.RowColor()
       << row.SelectedRowColor() << row.Priority(0) << row.Priority(1) << static_cast<uint16_t>(row.GetNumberOfTabs());
    for (const CRowTab& tab : row.TabRecords()) {
        ar << tab.x;
        if (version >= 2)
            ar << tab.justification << tab.column << static_cast<uint8_t>(tab.autoErase ? 1 : 0);
    }
}

void LoadRow(CArchive& ar, CMyElementRow& row, uint32_t version)
{
    int32_t justify = 0, indentStart = 0, indentEnd = 0, p0 = 0, p1 = 0;
    uint32_t color = 0, selected = 0;
    uint16_t tabs = 0;
    ar >> justify >> indentStart >> indentEnd >> color >> selected >> p0 >> p1 >> tabs;
    if (justify < kJustifyNone || justify > kJustifyFull || tabs > CMyElementRow::kMaxTabs || indentStart < 0
        || indentEnd < 0 || indentStart > kMaxTextSize || indentEnd > kMaxTextSize)
        BadSchema(ar);
    row.SetJustification(justify);
    row.SetIndents(indentStart, indentEnd);
    row.SetColors(color, selected);
    row.SetPriority(0, p0);
    row.SetPriority(1, p1);
    for (uint16_t i = 0; i < tabs; ++i) {
        CRowTab tab;
        ar >> tab.x;
        if (version >= 2) {
            uint8_t autoErase = 0;
            ar >> tab.justification >> tab.column >> autoErase;
            if (tab.justification < CRowTab::kTabNone || tab.justification > CRowTab::kTabDecimal || autoErase > 1)
                BadSchema(ar);
            tab.autoErase = autoErase;
        }
        if (tab.x < 0 || tab.x > kMaxTextSize || !row.AddTab(tab))
            BadSchema(ar);
    }
}

void StoreElement(CArchive& ar, const CMyElementObj& e)
{
    ar << e.Kind() << e.Line();
    if (e.Kind() == kElementCharacter) {
        static_cast<const CMyCharObj&>(e).StoreContent(ar);
        return;
    }
    const Point32 offset = e.Offset();
    const uint16_t flags = static_cast<uint16_t>(e.Flags() & CMyElementObj::kStoredFlags);
    if (e.IsImage()) {
        const auto& b = static_cast<const CMyBitmapObj&>(e);
        ar << b.ObjectKey() << b.PixelWidth() << b.PixelHeight() << flags << offset.x << offset.y;
        return;
    }
    ar << e.GetX0() << e.GetY0() << e.Width() << e.Height() << flags << offset.x << offset.y;
    static_cast<const CLegacy2DElement&>(e).RowBased()->Serialize(ar);
}

std::unique_ptr<CMyElementObj> LoadElement(CArchive& ar, CMyDisplayData& data)
{
    uint8_t kind = 0;
    int16_t line = 0;
    ar >> kind >> line;
    std::unique_ptr<CMyElementObj> element;
    if (kind == kElementCharacter) {
        auto c = std::make_unique<CMyCharObj>();
        c->LoadContent(ar);
        element = std::move(c);
    } else if (IsEmbeddedKind(kind)) {
        uint16_t key = 0, flags = 0;
        int32_t width = 0, height = 0;
        Point32 offset;
        ar >> key >> width >> height >> flags >> offset.x >> offset.y;
        if (width < 0 || height < 0 || width > kMaxTextSize || height > kMaxTextSize
            || (flags & ~CMyElementObj::kStoredFlags))
            BadSchema(ar);
        element = std::make_unique<CMyBitmapObj>(kind, key, width, height);
        element->SetFlags(flags);
        element->SetOffset(offset);
    } else if (kind == kElementRowBased) {
        int32_t x = 0, y = 0, width = 0, height = 0;
        uint16_t flags = 0;
        Point32 offset;
        ar >> x >> y >> width >> height >> flags >> offset.x >> offset.y;
        if (width < 0 || height < 0 || width > kMaxTextSize || height > kMaxTextSize
            || (flags & ~CMyElementObj::kStoredFlags))
            BadSchema(ar);
        auto rowBased = std::make_unique<CLegacyRowBased>(&data);
        rowBased->Serialize(ar);
        element = std::make_unique<CLegacy2DElement>(std::move(rowBased));
        element->SetOrigin(x, y);
        element->SetSize(width, height);
        element->SetFlags(flags);
        element->SetOffset(offset);
    } else {
        BadSchema(ar);
    }
    element->SetLine(line);
    return element;
}

// Every reference of the content must lead to something it holds.
void CheckReferences(CArchive& ar, CMyDisplayData& data, const CaretState& caret)
{
    auto fontKnown = [&](const CMyCharObj* c) { return data.FontEntry(c->CALFontID()) != nullptr; };
    for (const auto& e : data.ElementList().Elements()) {
        if (e->Kind() == kElementCharacter) {
            if (!fontKnown(static_cast<const CMyCharObj*>(e.get())) || !data.GetRow(static_cast<uint16_t>(e->Line())))
                BadSchema(ar);
        } else if (e->IsImage()) {
            if (!data.EmbeddedMap().LookupEntry(e->Key()) || !data.GetRow(static_cast<uint16_t>(e->Line())))
                BadSchema(ar);
        } else {
            for (const auto& row : static_cast<const CLegacy2DElement*>(e.get())->RowBased()->LegacyRowArray()) {
                for (const CLegacyRowEntry& entry : row->Entries()) {
                    if (!fontKnown(entry.GetCharacter()))
                        BadSchema(ar);
                }
            }
        }
    }
    if (!data.GetRow(caret.row) || (caret.hasAnchor && !data.GetRow(caret.anchorRow)) || caret.activeRegion < 0
        || caret.activeRegion >= data.ElementList().GetNumberOfTextRegions() || caret.column < 0
        || caret.anchorColumn < 0)
        BadSchema(ar);
}

} // namespace

uint32_t EngineRecord::NeededVersion(const CMyDisplayData& data)
{
    for (uint16_t key : data.RowOrder()) {
        for (const CRowTab& tab : data.GetRow(key)->TabRecords()) {
            if (tab.justification != CRowTab::kTabNone || tab.column != 0 || tab.autoErase != 0)
                return 2;
        }
    }
    return 1;
}

void EngineRecord::StoreContent(CArchive& ar, CMyDisplayData& data, const CaretState& caret, uint32_t version)
{
    data.RecountFonts();
    data.RecountEmbedded();
    StoreRect(ar, data.TextRect());
    ar << data.DefaultJustification() << data.TabSpacing() << data.EraseGeneration();
    CMyFontEffect(data.DefaultFont(), data.DefaultEffects()).Serialize(ar);
    data.EffectMap().Serialize(ar);
    data.EmbeddedMap().Serialize(ar);
    data.RotationMap().Serialize(ar);
    ar << data.GetRowCount();
    for (uint16_t key : data.RowOrder())
        StoreRow(ar, *data.GetRow(key), version);
    const CMyElementOL& list = data.ElementList();
    ar << static_cast<uint32_t>(list.GetCount());
    for (const auto& e : list.Elements())
        StoreElement(ar, *e);
    ar << caret.row << caret.column << static_cast<uint8_t>(caret.hasAnchor) << caret.anchorRow << caret.anchorColumn
       << caret.activeRegion << static_cast<uint8_t>(caret.overwrite);
    CMyFontEffect(caret.font, caret.effects).Serialize(ar);
}

void EngineRecord::LoadContent(CArchive& ar, CMyDisplayData& data, CaretState& caret, uint32_t version)
{
    if (version < 1 || version > kLatestVersion)
        BadSchema(ar);
    CMyDisplayData scratch(&data.Measurer().Cache());
    scratch.SetTextRect(LoadRect(ar));
    int32_t justify = 0, tabSpacing = 0, generation = 0;
    ar >> justify >> tabSpacing >> generation;
    if (justify < kJustifyLeft || justify > kJustifyFull || tabSpacing < 1 || tabSpacing > kMaxTextSize)
        BadSchema(ar);
    scratch.SetDefaultJustification(justify);
    scratch.SetTabSpacing(tabSpacing);
    scratch.SetEraseGeneration(generation);
    CMyFontEffect defaults;
    defaults.Serialize(ar);
    scratch.SetDefaultFontEffect(defaults.m_font, defaults.m_effects);
    scratch.EffectMap().Serialize(ar);
    scratch.EmbeddedMap().Serialize(ar);
    scratch.RotationMap().Serialize(ar);

    uint16_t rows = 0;
    ar >> rows;
    if (rows < 1 || rows > CMyDisplayData::kMaxRows)
        BadSchema(ar);
    std::set<uint16_t> keys;
    std::vector<CMyElementRow> readRows;
    for (uint16_t i = 0; i < rows; ++i) {
        uint16_t key = 0;
        ar >> key;
        if (key < 1 || key > CMyDisplayData::kMaxRows || !keys.insert(key).second)
            BadSchema(ar);
        CMyElementRow row(key);
        LoadRow(ar, row, version);
        readRows.push_back(std::move(row));
    }
    scratch.ResetRows(std::move(readRows));

    uint32_t count = 0;
    ar >> count;
    if (count > kMaxElements)
        BadSchema(ar);
    for (uint32_t i = 0; i < count; ++i)
        scratch.ElementList().Insert(scratch.ElementList().GetCount(), LoadElement(ar, scratch));

    CaretState read;
    uint8_t hasAnchor = 0, overwrite = 0;
    ar >> read.row >> read.column >> hasAnchor >> read.anchorRow >> read.anchorColumn >> read.activeRegion >> overwrite;
    if (hasAnchor > 1 || overwrite > 1)
        BadSchema(ar);
    read.hasAnchor = hasAnchor != 0;
    read.overwrite = overwrite != 0;
    CMyFontEffect current;
    current.Serialize(ar);
    read.font = current.m_font;
    read.effects = current.m_effects;
    CheckReferences(ar, scratch, read);

    data.SwapContent(scratch);
    caret = read;
    // Replaced elements whose scene nodes still exist wait for the window.
    CMyElementOL& old = scratch.ElementList();
    for (int32_t i = old.GetCount() - 1; i >= 0; --i) {
        const CMyElementObj* e = old.At(i);
        if (e->Node() || (e->GetBlurElement() && e->GetBlurElement()->Node()))
            data.DeferElement(old.Remove(i));
    }
    for (const auto& e : data.ElementList().Elements()) {
        if (e->Kind() == kElementCharacter) {
            data.MeasureChar(static_cast<CMyCharObj&>(*e));
        } else if (e->Kind() == kElementRowBased) {
            CLegacyRowBased* rb = static_cast<CLegacy2DElement*>(e.get())->RowBased();
            for (const auto& row : rb->LegacyRowArray()) {
                for (CLegacyRowEntry& entry : row->Entries())
                    data.MeasureChar(*entry.GetCharacter());
            }
            rb->InsertUnderlines();
        }
    }
    data.Layout();
}

std::vector<uint8_t> EngineRecord::ContentBytes(CMyDisplayData& data, const CaretState& caret)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        StoreContent(ar, data, caret);
        ar.Close();
    }
    const auto bytes = file.GetData();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void EngineRecord::RestoreContent(const std::vector<uint8_t>& bytes, CMyDisplayData& data, CaretState& caret)
{
    CMemFile file(std::span<const uint8_t>(bytes.data(), bytes.size()));
    CArchive ar(&file, CArchive::load);
    LoadContent(ar, data, caret);
    ar.Close();
}

} // namespace orvia::engine2d
