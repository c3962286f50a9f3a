#include "text/engine2d/editing/Pelmar2dCGDLObject.h"

#include "platform/codepages/CodePage.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyBitmapObj.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/records/EngineRecord.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRowBased.h"

#include <QList>

#include <algorithm>
#include <cmath>
#include <new>
#include <typeinfo>
#include <unordered_map>

using orvia::engine2d::Point32;
using orvia::engine2d::Rect32;
namespace e2d = orvia::engine2d;

namespace {

// Characters kept for reuse at most (a clock shows a dozen).
constexpr std::size_t kMaxSpareChars = 256;

// Undo codes of the edits (kept in the records; the program gives its own to BuildUndoEntry).
enum EditCode : int32_t {
    kEditTyping = 1,
    kEditText = 2,
    kEditDelete = 3,
    kEditFont = 4,
    kEditInsertObject = 5,
    kEditTemplate = 6,
    kEditRows = 7,
    kEditReplace = 8,
};

constexpr uint16_t kNoKey = 0xFFFF;

// The entries erases took out of the templates (in region order), held
// while the content is read again: they are no part of the content bytes.
std::vector<std::unique_ptr<CLegacyRowBased>> TakeKeptEntries(const CMyElementOL& list)
{
    std::vector<std::unique_ptr<CLegacyRowBased>> kept;
    for (int32_t region = 1; region < list.GetNumberOfTextRegions(); ++region) {
        auto holder = std::make_unique<CLegacyRowBased>();
        if (CLegacyRowBased* rowBased = list.GetTextRegionPtr(region))
            rowBased->MoveKeptEntriesTo(*holder);
        kept.push_back(std::move(holder));
    }
    return kept;
}

// Gives the held entries back to the templates of the same regions; those
// of a template that is no longer there are dropped.
void PutBackKeptEntries(const CMyElementOL& list, std::vector<std::unique_ptr<CLegacyRowBased>>& kept)
{
    for (int32_t region = 1; region < list.GetNumberOfTextRegions(); ++region) {
        const size_t at = static_cast<size_t>(region - 1);
        CLegacyRowBased* rowBased = list.GetTextRegionPtr(region);
        if (at < kept.size() && rowBased)
            kept[at]->MoveKeptEntriesTo(*rowBased);
    }
}

bool IsWordChar(char32_t code)
{
    return QChar::isLetterOrNumber(code) || code == U'\'' || code == U'_';
}

} // namespace

CPelmar2dCGDLObject::CPelmar2dCGDLObject(CMyDisplayData& data) : m_data(data)
{
    m_caret.row = data.RowOrder().front();
}

CPelmar2dCGDLObject::~CPelmar2dCGDLObject() = default;

// ---- undo --------------------------------------------------------------------------

bool CPelmar2dCGDLObject::RecordingUndo() const
{
    return CPelmar2dCGWnd::M_bDisableUndo.load() == 0 && !m_compoundBefore && m_nUnrecordedDepth == 0;
}

std::vector<uint8_t> CPelmar2dCGDLObject::Capture()
{
    return e2d::EngineRecord::ContentBytes(m_data, m_caret);
}

void CPelmar2dCGDLObject::Restore(const std::vector<uint8_t>& bytes)
{
    // What erases kept stays with the rows, so that an erase undone after
    // an edit undone still finds its entries.
    std::vector<std::unique_ptr<CLegacyRowBased>> kept = TakeKeptEntries(m_data.ElementList());
    e2d::EngineRecord::RestoreContent(bytes, m_data, m_caret);
    PutBackKeptEntries(m_data.ElementList(), kept);
    m_selectedTemplates.clear();
    m_pLastTemplate = nullptr;
    ClampCaret();
}

CPelmar2dCGDLObject::EditScope CPelmar2dCGDLObject::BeginEdit(int32_t code)
{
    EditScope scope;
    scope.code = code;
    scope.outermost = m_nEditDepth++ == 0;
    if (scope.outermost) {
        m_bEntryAdded = false;
        scope.version = m_data.ContentVersion();
        if (RecordingUndo())
            scope.before = Capture();
    }
    return scope;
}

void CPelmar2dCGDLObject::EndEdit(EditScope& scope)
{
    --m_nEditDepth;
    if (!scope.outermost || m_data.ContentVersion() == scope.version || !RecordingUndo() || scope.before.empty())
        return;
    CEngineUndoList::Record record;
    record.code = scope.code;
    record.before = std::move(scope.before);
    record.after = Capture();
    m_undo.Push(std::move(record));
    m_bEntryAdded = true;
}

bool CPelmar2dCGDLObject::Undo()
{
    m_bEntryAdded = false;
    const CEngineUndoList::Record* record = m_undo.StepBack();
    if (!record)
        return false;
    Restore(record->before);
    return true;
}

bool CPelmar2dCGDLObject::Redo()
{
    m_bEntryAdded = false;
    const CEngineUndoList::Record* record = m_undo.StepForward();
    if (!record)
        return false;
    Restore(record->after);
    return true;
}

void CPelmar2dCGDLObject::CreateUndoModel()
{
    m_compoundBefore = Capture();
    m_nCompoundVersion = m_data.ContentVersion();
}

void CPelmar2dCGDLObject::DestroyUndoModel()
{
    if (m_compoundBefore && m_data.ContentVersion() != m_nCompoundVersion)
        m_undo.DropRedo();
    m_compoundBefore.reset();
}

bool CPelmar2dCGDLObject::BuildUndoEntry(int32_t code)
{
    if (!m_compoundBefore)
        return false;
    CEngineUndoList::Record record;
    record.code = code;
    record.before = std::move(*m_compoundBefore);
    m_compoundBefore.reset();
    record.after = Capture();
    m_undo.Push(std::move(record));
    m_bEntryAdded = true;
    return true;
}

void CPelmar2dCGDLObject::ResetHistory()
{
    m_undo.Clear();
    m_compoundBefore.reset();
    m_marks.clear();
    m_selectedTemplates.clear();
    m_pLastTemplate = nullptr;
    m_bEntryAdded = false;
}

int32_t CPelmar2dCGDLObject::GetMemMark()
{
    m_marks.push_back(Capture());
    return static_cast<int32_t>(m_marks.size()) - 1;
}

bool CPelmar2dCGDLObject::ClearMem(int32_t mark)
{
    if (mark < 0 || mark >= static_cast<int32_t>(m_marks.size()))
        return false;
    std::vector<uint8_t> bytes = std::move(m_marks[static_cast<size_t>(mark)]);
    m_marks.resize(static_cast<size_t>(mark));
    Restore(bytes);
    return true;
}

// ---- free-text helpers -------------------------------------------------------------------

std::vector<CMyElementObj*> CPelmar2dCGDLObject::RowFlow(uint16_t row) const
{
    std::vector<CMyElementObj*> flow;
    if (const CMyElementRow* r = m_data.GetRow(row))
        r->ElementsOnRow(flow, m_data.ElementList(), true);
    return flow;
}

int32_t CPelmar2dCGDLObject::RowRank(uint16_t row) const
{
    return m_data.RowIndexOf(row);
}

int32_t CPelmar2dCGDLObject::InsertIndex(uint16_t row, int32_t column) const
{
    const std::vector<CMyElementObj*> flow = RowFlow(row);
    const CMyElementOL& list = m_data.ElementList();
    if (column >= 0 && column < static_cast<int32_t>(flow.size()))
        return list.IndexOf(flow[static_cast<size_t>(column)]);
    if (!flow.empty())
        return list.IndexOf(flow.back()) + 1;
    const std::vector<uint16_t>& order = m_data.RowOrder();
    const int32_t mine = RowRank(row);
    int32_t index = 0;
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        const CMyElementObj* e = list.At(i);
        if (e->Kind() == e2d::kElementRowBased)
            continue;
        // The element's row's rank in the row order (its last place).
        const int32_t line = e->Line();
        const auto at = std::find_if(order.rbegin(), order.rend(),
                                     [line](uint16_t key) { return static_cast<int32_t>(key) == line; });
        if (at != order.rend() && static_cast<int32_t>(order.rend() - at - 1) < mine)
            index = i + 1;
    }
    return index;
}

void CPelmar2dCGDLObject::ClampCaret()
{
    if (!m_data.GetRow(m_caret.row))
        m_caret.row = m_data.RowOrder().front();
    m_caret.column = std::clamp(m_caret.column, 0, static_cast<int32_t>(RowFlow(m_caret.row).size()));
    if (m_caret.hasAnchor && !m_data.GetRow(m_caret.anchorRow))
        m_caret.hasAnchor = false;
    if (m_caret.activeRegion >= m_data.ElementList().GetNumberOfTextRegions())
        m_caret.activeRegion = 0;
}

bool CPelmar2dCGDLObject::SelectionRange(uint16_t& row0, int32_t& col0, uint16_t& row1, int32_t& col1) const
{
    if (!m_caret.hasAnchor)
        return false;
    row0 = m_caret.anchorRow;
    col0 = m_caret.anchorColumn;
    row1 = m_caret.row;
    col1 = m_caret.column;
    if (Position(row1, col1) < Position(row0, col0)) {
        std::swap(row0, row1);
        std::swap(col0, col1);
    }
    return Position(row0, col0) != Position(row1, col1);
}

int32_t CPelmar2dCGDLObject::CaretX() const
{
    const std::vector<CMyElementObj*> flow = RowFlow(m_caret.row);
    if (m_caret.column < static_cast<int32_t>(flow.size())) {
        // Before a right-to-left character the caret stands at its right edge.
        const CMyElementObj* at = flow[static_cast<size_t>(m_caret.column)];
        if (at->Kind() == e2d::kElementCharacter && static_cast<const CMyCharObj*>(at)->IsRightToLeft())
            return at->GetX() + static_cast<int32_t>(std::lround(static_cast<const CMyCharObj*>(at)->Advance()));
        return at->GetX();
    }
    if (!flow.empty()) {
        const CMyElementObj* last = flow.back();
        const int32_t width = last->Kind() == e2d::kElementCharacter
            ? static_cast<int32_t>(std::lround(static_cast<const CMyCharObj*>(last)->Advance()))
            : last->Width();
        return last->GetX() + width;
    }
    const CMyElementRow* row = m_data.GetRow(m_caret.row);
    return row ? row->GetRowStartPos().x : m_data.TextRect().left;
}

int32_t CPelmar2dCGDLObject::ColumnAtX(uint16_t row, int32_t x) const
{
    const std::vector<CMyElementObj*> flow = RowFlow(row);
    for (size_t i = 0; i < flow.size(); ++i) {
        const CMyElementObj* e = flow[i];
        const float width = e->Kind() == e2d::kElementCharacter ? static_cast<const CMyCharObj*>(e)->Advance()
                                                                 : static_cast<float>(e->Width());
        if (x < e->GetX() + width / 2.0f)
            return static_cast<int32_t>(i);
    }
    return static_cast<int32_t>(flow.size());
}

uint16_t CPelmar2dCGDLObject::CurrentFontId()
{
    return m_data.FontIdFor(m_caret.font, m_caret.effects);
}

bool CPelmar2dCGDLObject::InsertCode(char32_t code, uint16_t fontId, int32_t& index)
{
    if (m_data.ElementList().GetCount() >= static_cast<int32_t>(e2d::EngineRecord::kMaxElements))
        return false;
    std::unique_ptr<CMyElementObj> c = MakeChar(code, fontId);
    c->SetLine(static_cast<int16_t>(m_caret.row));
    m_data.MeasureChar(*static_cast<CMyCharObj*>(c.get()));
    m_data.ElementList().Insert(index, std::move(c));
    ++index;
    ++m_caret.column;
    m_data.Touch();
    return true;
}

std::unique_ptr<CMyElementObj> CPelmar2dCGDLObject::MakeChar(char32_t code, uint16_t fontId)
{
    if (m_spareChars.empty())
        return std::make_unique<CMyCharObj>(code, fontId);
    // The spare is made anew in its own storage: exactly as a new character.
    auto* spare = static_cast<CMyCharObj*>(m_spareChars.back().release());
    m_spareChars.pop_back();
    spare->~CMyCharObj();
    return std::unique_ptr<CMyElementObj>(::new (spare) CMyCharObj(code, fontId));
}

bool CPelmar2dCGDLObject::SplitRow()
{
    CMyElementRow* next = OpenRowBelowCaret();
    if (!next)
        return false;
    MoveRestOfRowTo(next->Key());
    return true;
}

CMyElementRow* CPelmar2dCGDLObject::OpenRowBelowCaret()
{
    const CMyElementRow* current = m_data.GetRow(m_caret.row);
    CMyElementRow* next = current ? m_data.InsertRowAfter(m_caret.row) : nullptr;
    if (!next)
        return nullptr;
    next->SetJustification(current->Justification());
    next->SetIndents(current->IndentStart(), current->IndentEnd());
    for (const CRowTab& tab : current->TabRecords())
        next->AddTab(tab);
    m_data.Touch();
    return next;
}

void CPelmar2dCGDLObject::MoveRestOfRowTo(uint16_t row)
{
    const std::vector<CMyElementObj*> flow = RowFlow(m_caret.row);
    for (size_t i = static_cast<size_t>(std::max(m_caret.column, 0)); i < flow.size(); ++i)
        flow[i]->SetLine(static_cast<int16_t>(row));
    m_caret.row = row;
    m_caret.column = 0;
    m_data.Touch();
}

bool CPelmar2dCGDLObject::NewRowInTwoSteps()
{
    // Each step is an undo record of its own: the empty row opens below the
    // caret's row (with that row's layout), then the text after the caret
    // moves down onto it with the caret. Undo takes the text back up first.
    uint16_t opened = 0;
    bool added = false;
    {
        EditScope scope = BeginEdit(kEditTyping);
        ClampCaret();
        DeleteSelectionNow();
        CMyElementRow* next = OpenRowBelowCaret();
        if (next)
            opened = next->Key();
        m_data.RecountFonts();
        m_data.Layout();
        EndEdit(scope);
        added = m_bEntryAdded;
        if (!next)
            return false;
    }
    EditScope scope = BeginEdit(kEditTyping);
    MoveRestOfRowTo(opened);
    m_data.Layout();
    EndEdit(scope);
    m_bEntryAdded = added || m_bEntryAdded;
    return true;
}

void CPelmar2dCGDLObject::JoinRows(uint16_t into, uint16_t from)
{
    for (CMyElementObj* e : RowFlow(from))
        e->SetLine(static_cast<int16_t>(into));
    m_data.RemoveRow(from);
    m_data.Touch();
}

bool CPelmar2dCGDLObject::RemoveElement(CMyElementObj* element, bool releaseEmbedded)
{
    CMyElementOL& list = m_data.ElementList();
    const int32_t index = list.IndexOf(element);
    if (index < 0)
        return false;
    if (element->IsImage() && releaseEmbedded)
        m_data.EmbeddedMap().Release(element->Key(), false);
    if (element->Kind() == e2d::kElementRowBased) {
        CLegacyRowBased* rb = static_cast<CLegacy2DElement*>(element)->RowBased();
        std::erase(m_selectedTemplates, rb);
        if (m_pLastTemplate == rb)
            m_pLastTemplate = nullptr;
        const int32_t region = list.RegionOf(rb);
        if (m_caret.activeRegion == region)
            m_caret.activeRegion = 0;
        else if (m_caret.activeRegion > region)
            --m_caret.activeRegion;
    }
    std::unique_ptr<CMyElementObj> owned = list.Remove(index);
    const CMyElementObj* blur = owned->GetBlurElement();
    if (owned->Node() || (blur && blur->Node()))
        m_data.DeferElement(std::move(owned));
    else if (const CMyElementObj& element = *owned;
             typeid(element) == typeid(CMyCharObj) && m_spareChars.size() < kMaxSpareChars)
        m_spareChars.push_back(std::move(owned));
    m_data.Touch();
    return true;
}

bool CPelmar2dCGDLObject::Backspace()
{
    if (m_caret.column > 0) {
        const std::vector<CMyElementObj*> flow = RowFlow(m_caret.row);
        CMyElementObj* victim = flow[static_cast<size_t>(m_caret.column - 1)];
        --m_caret.column;
        return RemoveElement(victim, true);
    }
    const int32_t rank = RowRank(m_caret.row);
    if (rank <= 0)
        return false;
    const uint16_t previous = m_data.RowOrder()[static_cast<size_t>(rank - 1)];
    const int32_t column = static_cast<int32_t>(RowFlow(previous).size());
    JoinRows(previous, m_caret.row);
    m_caret.row = previous;
    m_caret.column = column;
    return true;
}

bool CPelmar2dCGDLObject::DeleteForward()
{
    const std::vector<CMyElementObj*> flow = RowFlow(m_caret.row);
    if (m_caret.column < static_cast<int32_t>(flow.size()))
        return RemoveElement(flow[static_cast<size_t>(m_caret.column)], true);
    const int32_t rank = RowRank(m_caret.row);
    if (rank < 0 || rank + 1 >= static_cast<int32_t>(m_data.RowOrder().size()))
        return false;
    JoinRows(m_caret.row, m_data.RowOrder()[static_cast<size_t>(rank + 1)]);
    return true;
}

bool CPelmar2dCGDLObject::DeleteSelectionNow()
{
    uint16_t row0, row1;
    int32_t col0, col1;
    if (!SelectionRange(row0, col0, row1, col1)) {
        m_caret.hasAnchor = false;
        return false;
    }
    const std::vector<CMyElementObj*> doomed = SelectedElements();
    for (CMyElementObj* e : doomed)
        RemoveElement(e, true);
    if (row0 != row1) {
        const int32_t first = RowRank(row0);
        const int32_t last = RowRank(row1);
        std::vector<uint16_t> between(m_data.RowOrder().begin() + first + 1, m_data.RowOrder().begin() + last + 1);
        for (uint16_t key : between)
            JoinRows(row0, key);
    }
    m_caret.row = row0;
    m_caret.column = col0;
    m_caret.hasAnchor = false;
    m_data.Touch();
    return true;
}

std::vector<CMyElementObj*> CPelmar2dCGDLObject::FreeTextElements() const
{
    std::vector<CMyElementObj*> out;
    for (const auto& e : m_data.ElementList().Elements()) {
        if (e->Kind() != e2d::kElementRowBased)
            out.push_back(e.get());
    }
    return out;
}

CLegacy2DElement* CPelmar2dCGDLObject::ActiveTemplateElement() const
{
    return m_caret.activeRegion > 0 ? m_data.ElementList().Get2DElementForTemplate(m_caret.activeRegion) : nullptr;
}

void CPelmar2dCGDLObject::Relayout()
{
    m_data.Layout();
}

// ---- fonts ---------------------------------------------------------------------------------

void CPelmar2dCGDLObject::SetFont(const LOGFONTA& font)
{
    m_caret.font = font;
}

void CPelmar2dCGDLObject::SetEff(const EFFPAR& effects)
{
    m_caret.effects = effects;
}

bool CPelmar2dCGDLObject::PickupColorFontProperties()
{
    if (CLegacyRowBased* rb = ActiveTemplate()) {
        rb->TextFont(m_caret.font, m_caret.effects);
        return true;
    }
    const std::vector<CMyElementObj*> flow = RowFlow(m_caret.row);
    const CMyElementObj* source = nullptr;
    if (m_caret.column > 0 && m_caret.column <= static_cast<int32_t>(flow.size()))
        source = flow[static_cast<size_t>(m_caret.column - 1)];
    else if (!flow.empty())
        source = flow.front();
    if (!source || source->Kind() != e2d::kElementCharacter)
        return false;
    return m_data.GetFontEffect(source, &m_caret.font, &m_caret.effects);
}

bool CPelmar2dCGDLObject::ApplyFontToElements(const std::vector<CMyElementObj*>& elements, const LOGFONTA& font,
                                              const EFFPAR& effects)
{
    const uint16_t id = m_data.FontIdFor(font, effects);
    bool changed = false;
    for (CMyElementObj* e : elements) {
        if (e->Kind() != e2d::kElementCharacter)
            continue;
        auto* c = static_cast<CMyCharObj*>(e);
        c->SetFontId(id);
        m_data.MeasureChar(*c);
        changed = true;
    }
    if (changed) {
        m_data.RecountFonts();
        m_data.Touch();
    }
    return changed;
}

bool CPelmar2dCGDLObject::SetColorFontProperties(Rect32* update)
{
    EditScope scope = BeginEdit(kEditFont);
    Rect32 area;
    bool changed = false;
    if (CLegacyRowBased* rb = ActiveTemplate()) {
        rb->SetColorFontProperties(m_caret.font, m_caret.effects);
        area = ActiveTemplateElement()->GetRect();
        changed = true;
    } else {
        const std::vector<CMyElementObj*> selected = SelectedElements();
        for (const CMyElementObj* e : selected)
            area = area.United(e->GetRect());
        changed = ApplyFontToElements(selected, m_caret.font, m_caret.effects);
        if (changed) {
            m_data.Layout();
            for (const CMyElementObj* e : selected)
                area = area.United(e->GetRect());
        }
    }
    if (update)
        *update = area;
    EndEdit(scope);
    return changed;
}

int32_t CPelmar2dCGDLObject::ReplaceFontByGUID(const EFFPAR& effects, const LOGFONTA& font)
{
    EditScope scope = BeginEdit(kEditFont);
    std::vector<CMyElementObj*> matching;
    for (CMyElementObj* e : FreeTextElements()) {
        if (e->Kind() != e2d::kElementCharacter)
            continue;
        const CMyFontEffect* entry = m_data.FontEntry(static_cast<CMyCharObj*>(e)->CALFontID());
        if (entry && entry->m_effects.SameGuid(effects))
            matching.push_back(e);
    }
    ApplyFontToElements(matching, font, effects);
    int32_t count = static_cast<int32_t>(matching.size());
    for (int32_t r = 1; r < m_data.ElementList().GetNumberOfTextRegions(); ++r) {
        CLegacyRowBased* rb = m_data.ElementList().GetTextRegionPtr(r);
        if (rb->Effects().SameGuid(effects)) {
            rb->SetColorFontProperties(font, effects);
            rb->SetChanged(true);   // its characters moved: their effect nodes are rebuilt
            ++count;
        }
    }
    if (count)
        m_data.Layout();
    EndEdit(scope);
    return count;
}

// ---- text ----------------------------------------------------------------------------------

namespace {

// The code point at `i` of `text` (UTF-16), moving `i` to its last unit; a
// lone surrogate is the replacement character, as a conversion to UCS-4
// gives it.
char32_t CodeAt(const QString& text, qsizetype& i)
{
    const QChar unit = text[i];
    if (!unit.isSurrogate())
        return unit.unicode();
    if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        ++i;
        return QChar::surrogateToUcs4(unit, text[i]);
    }
    return QChar::ReplacementCharacter;
}

} // namespace

int32_t CPelmar2dCGDLObject::AddWideText(const QString& text, CMyElementRow* row)
{
    EditScope scope = BeginEdit(kEditText);
    int32_t result = 0;
    if (CLegacyRowBased* rb = ActiveTemplate()) {
        for (uint code : text.toUcs4())
            rb->HandleChar(code == U'\n' ? U'\r' : code);
        EndEdit(scope);
        return 0;
    }
    if (row && m_data.GetRow(row->Key())) {
        m_caret.row = row->Key();
        m_caret.column = static_cast<int32_t>(RowFlow(row->Key()).size());
        m_caret.hasAnchor = false;
    }
    ClampCaret();
    DeleteSelectionNow();
    const uint16_t fontId = CurrentFontId();
    int32_t index = InsertIndex(m_caret.row, m_caret.column);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char32_t code = CodeAt(text, i);
        if (code == U'\r' || code == U'\n') {
            if (code == U'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            if (!SplitRow()) {
                result = -1;
                break;
            }
            index = InsertIndex(m_caret.row, m_caret.column);
            continue;
        }
        if (m_caret.overwrite) {
            const std::vector<CMyElementObj*> flow = RowFlow(m_caret.row);
            if (m_caret.column < static_cast<int32_t>(flow.size())) {
                RemoveElement(flow[static_cast<size_t>(m_caret.column)], true);
                index = InsertIndex(m_caret.row, m_caret.column);
            }
        }
        if (!InsertCode(code, fontId, index)) {
            result = -1;
            break;
        }
    }
    m_data.RecountFonts();
    m_data.Layout();
    EndEdit(scope);
    return result;
}

int32_t CPelmar2dCGDLObject::AddText(const char* text, CMyElementRow* row)
{
    if (!text)
        return -1;
    return AddWideText(orvia::Cp1252ToUtf16(text), row);
}

int32_t CPelmar2dCGDLObject::SetWideText(const QString& text, CMyElementRow* baselineRow)
{
    EditScope scope = BeginEdit(kEditText);
    const uint16_t keep = baselineRow && m_data.GetRow(baselineRow->Key()) ? baselineRow->Key() : m_data.RowOrder().front();
    m_scratchElements.clear();
    for (const auto& e : m_data.ElementList().Elements()) {
        if (e->Kind() != e2d::kElementRowBased)
            m_scratchElements.push_back(e.get());
    }
    for (CMyElementObj* e : m_scratchElements)
        RemoveElement(e, true);
    m_scratchRows.assign(m_data.RowOrder().begin(), m_data.RowOrder().end());
    for (uint16_t key : m_scratchRows) {
        if (key != keep)
            m_data.RemoveRow(key);
    }
    m_caret.row = keep;
    m_caret.column = 0;
    m_caret.hasAnchor = false;
    m_caret.activeRegion = 0;
    const bool overwrite = m_caret.overwrite;
    m_caret.overwrite = false;
    const int32_t result = AddWideText(text);
    m_caret.overwrite = overwrite;
    EndEdit(scope);
    return result;
}

int32_t CPelmar2dCGDLObject::SetText(const char* text, CMyElementRow* baselineRow)
{
    return SetWideText(text ? orvia::Cp1252ToUtf16(text) : QString(), baselineRow);
}

bool CPelmar2dCGDLObject::HandleChar(char32_t code)
{
    // A key's new row outside templates (not one inside a longer edit).
    if ((code == 13 || code == 10) && m_nEditDepth == 0 && !ActiveTemplate())
        return NewRowInTwoSteps();
    EditScope scope = BeginEdit(kEditTyping);
    bool done = true;
    if (CLegacyRowBased* rb = ActiveTemplate()) {
        rb->HandleChar(code == 10 ? 13 : code);
    } else {
        ClampCaret();
        if (code == 8) {
            done = DeleteSelectionNow() || Backspace();
        } else if (code == 127) {
            done = DeleteSelectionNow() || DeleteForward();
        } else if (code == 13 || code == 10) {
            DeleteSelectionNow();
            done = SplitRow();
        } else {
            DeleteSelectionNow();
            if (m_caret.overwrite) {
                const std::vector<CMyElementObj*> flow = RowFlow(m_caret.row);
                if (m_caret.column < static_cast<int32_t>(flow.size()))
                    RemoveElement(flow[static_cast<size_t>(m_caret.column)], true);
            }
            int32_t index = InsertIndex(m_caret.row, m_caret.column);
            done = InsertCode(code, CurrentFontId(), index);
        }
        m_data.RecountFonts();
        m_data.Layout();
    }
    EndEdit(scope);
    return done;
}

uint16_t CPelmar2dCGDLObject::AddBmp(int32_t kind, CPrimitive* object, int32_t width, int32_t height, int32_t flags)
{
    if (kind < 0 || kind > 255 || !e2d::IsEmbeddedKind(static_cast<uint8_t>(kind)) || InTemplate())
        return kNoKey;
    EditScope scope = BeginEdit(kEditInsertObject);
    const uint16_t key = m_data.EmbeddedMap().Add(std::make_unique<CMyBitmapDWord>(object, kind));
    if (key != kNoKey) {
        ClampCaret();
        DeleteSelectionNow();
        auto element = std::make_unique<CMyBitmapObj>(static_cast<uint8_t>(kind), key, width, height);
        element->SetLine(static_cast<int16_t>(m_caret.row));
        m_data.ElementList().Insert(InsertIndex(m_caret.row, m_caret.column), std::move(element));
        ++m_caret.column;
        m_data.Touch();
        m_data.Layout();
    }
    EndEdit(scope);
    return key;
}

CLegacy2DElement* CPelmar2dCGDLObject::AddLegacy2D(const tagTemplate0* settings, const QString* text, void* reserved)
{
    if (!settings)
        return nullptr;
    EditScope scope = BeginEdit(kEditTemplate);
    auto rb = std::make_unique<CLegacyRowBased>(&m_data);
    rb->ApplySettings(*settings);
    auto element = std::make_unique<CLegacy2DElement>(std::move(rb));
    Rect32 placement = settings->placement;
    if (placement.IsEmpty()) {
        const Point32 caret = _GetCaret();
        placement = {caret.x, caret.y, caret.x + 200, caret.y + 60};
    }
    element->SetOrigin(placement.left, placement.top);
    element->SetSize(placement.Width(), placement.Height());
    CLegacy2DElement* raw = static_cast<CLegacy2DElement*>(
        m_data.ElementList().Insert(m_data.ElementList().GetCount(), std::move(element)));
    const QString initial = text ? *text : settings->text;
    raw->RowBased()->SetText(initial);
    raw->RowBased()->HomeCursor();
    m_caret.activeRegion = m_data.ElementList().RegionOf(raw->RowBased());
    m_pLastTemplate = raw->RowBased();
    m_data.Touch();
    m_data.Layout();
    EndEdit(scope);
    return raw;
}

// ---- caret ---------------------------------------------------------------------------------

void CPelmar2dCGDLObject::HomeCursor()
{
    if (CLegacyRowBased* rb = ActiveTemplate()) {
        rb->SetCaret(rb->CaretRow(), 0);
        return;
    }
    ClampCaret();
    m_caret.column = 0;
    m_caret.hasAnchor = false;
}

void CPelmar2dCGDLObject::EndCursor()
{
    if (CLegacyRowBased* rb = ActiveTemplate()) {
        rb->SetCaret(rb->CaretRow(), rb->GetRow(rb->CaretRow())->EntryCount());
        return;
    }
    ClampCaret();
    m_caret.column = static_cast<int32_t>(RowFlow(m_caret.row).size());
    m_caret.hasAnchor = false;
}

void CPelmar2dCGDLObject::CtrlHomeCursor()
{
    if (CLegacyRowBased* rb = ActiveTemplate()) {
        rb->HomeCursor();
        return;
    }
    m_caret.row = m_data.RowOrder().front();
    m_caret.column = 0;
    m_caret.hasAnchor = false;
}

void CPelmar2dCGDLObject::CtrlEndCursor()
{
    if (CLegacyRowBased* rb = ActiveTemplate()) {
        rb->SetCaret(rb->RowCount() - 1, rb->LegacyRowArray().back()->EntryCount());
        return;
    }
    m_caret.row = m_data.RowOrder().back();
    m_caret.column = static_cast<int32_t>(RowFlow(m_caret.row).size());
    m_caret.hasAnchor = false;
}

bool CPelmar2dCGDLObject::CursorLeftRight(int32_t amount, bool extend)
{
    if (CLegacyRowBased* rb = ActiveTemplate()) {
        int32_t row = rb->CaretRow();
        int32_t entry = rb->CaretEntry() + amount;
        while (entry < 0 && row > 0)
            entry += rb->GetRow(--row)->EntryCount() + 1;
        while (row + 1 < rb->RowCount() && entry > rb->GetRow(row)->EntryCount())
            entry -= rb->GetRow(row++)->EntryCount() + 1;
        rb->SetCaret(row, entry);
        return true;
    }
    ClampCaret();
    if (extend && !m_caret.hasAnchor) {
        m_caret.hasAnchor = true;
        m_caret.anchorRow = m_caret.row;
        m_caret.anchorColumn = m_caret.column;
    } else if (!extend) {
        m_caret.hasAnchor = false;
    }
    const int32_t step = amount < 0 ? -1 : 1;
    bool moved = false;
    for (int32_t i = 0; i != amount; i += step) {
        const int32_t count = static_cast<int32_t>(RowFlow(m_caret.row).size());
        const int32_t rank = RowRank(m_caret.row);
        if (m_caret.column + step >= 0 && m_caret.column + step <= count) {
            m_caret.column += step;
        } else if (step < 0 && rank > 0) {
            m_caret.row = m_data.RowOrder()[static_cast<size_t>(rank - 1)];
            m_caret.column = static_cast<int32_t>(RowFlow(m_caret.row).size());
        } else if (step > 0 && rank + 1 < static_cast<int32_t>(m_data.RowOrder().size())) {
            m_caret.row = m_data.RowOrder()[static_cast<size_t>(rank + 1)];
            m_caret.column = 0;
        } else {
            break;
        }
        moved = true;
    }
    return moved;
}

bool CPelmar2dCGDLObject::CursorUpDown(int32_t amount, bool extend)
{
    if (CLegacyRowBased* rb = ActiveTemplate()) {
        rb->SetCaret(rb->CaretRow() + amount, rb->CaretEntry());
        return true;
    }
    ClampCaret();
    if (extend && !m_caret.hasAnchor) {
        m_caret.hasAnchor = true;
        m_caret.anchorRow = m_caret.row;
        m_caret.anchorColumn = m_caret.column;
    } else if (!extend) {
        m_caret.hasAnchor = false;
    }
    const int32_t rank = RowRank(m_caret.row);
    const int32_t target = std::clamp(rank + amount, 0, static_cast<int32_t>(m_data.RowOrder().size()) - 1);
    if (target == rank)
        return false;
    const int32_t x = CaretX();
    m_caret.row = m_data.RowOrder()[static_cast<size_t>(target)];
    m_caret.column = ColumnAtX(m_caret.row, x);
    return true;
}

bool CPelmar2dCGDLObject::MoveCaretPos(int32_t position)
{
    if (position < 0)
        return false;
    const std::vector<CMyElementObj*> elements = FreeTextElements();
    m_caret.hasAnchor = false;
    m_caret.activeRegion = 0;
    if (position >= static_cast<int32_t>(elements.size())) {
        CtrlEndCursor();
        return position == static_cast<int32_t>(elements.size());
    }
    return _SetCaret(elements[static_cast<size_t>(position)], {}, false);
}

int32_t CPelmar2dCGDLObject::CaretPosition() const
{
    int32_t position = 0;
    const int32_t rank = RowRank(m_caret.row);
    for (size_t i = 0; i < static_cast<size_t>(std::max(rank, 0)); ++i)
        position += static_cast<int32_t>(RowFlow(m_data.RowOrder()[i]).size());
    return position + m_caret.column;
}

char32_t CPelmar2dCGDLObject::CodeAtCaret() const
{
    if (const CLegacy2DElement* element = ActiveTemplateElement()) {
        const CLegacyRowBased* rb = element->RowBased();
        const CLegacyRow* row = rb ? rb->GetRow(rb->CaretRow()) : nullptr;
        if (!row || rb->CaretEntry() < 0 || rb->CaretEntry() >= row->EntryCount())
            return 0;
        const CMyCharObj* c = row->GetEntry(rb->CaretEntry()).GetCharacter();
        return c ? c->Code() : 0;
    }
    const std::vector<CMyElementObj*> flow = RowFlow(m_caret.row);
    if (m_caret.column < 0 || m_caret.column >= static_cast<int32_t>(flow.size()))
        return 0;
    const CMyElementObj* element = flow[static_cast<size_t>(m_caret.column)];
    return element && element->Kind() == e2d::kElementCharacter ? static_cast<const CMyCharObj*>(element)->Code() : 0;
}

Point32 CPelmar2dCGDLObject::_GetCaret(Point32* out) const
{
    Point32 point;
    if (const CLegacy2DElement* element = ActiveTemplateElement()) {
        const CLegacyRowBased* rb = element->RowBased();
        const CLegacyRow* row = rb->GetRow(rb->CaretRow());
        point = row ? row->GetLegacyRowStartPnt() : Point32{element->GetX(), element->GetY()};
        if (row && rb->CaretEntry() > 0) {
            const CMyCharObj* c = row->GetEntry(rb->CaretEntry() - 1).GetCharacter();
            point.x = static_cast<int32_t>(std::lround((c->GetX() + c->Advance()) * row->GetScalingValue()));
        } else if (row && row->EntryCount() > 0) {
            point.x = static_cast<int32_t>(std::lround(row->GetEntry(0).GetCharacter()->GetX() * row->GetScalingValue()));
        }
    } else {
        const CMyElementRow* row = m_data.GetRow(m_caret.row);
        point = {CaretX(), row ? row->Top() : m_data.TextRect().top};
    }
    if (out)
        *out = point;
    return point;
}

int32_t CPelmar2dCGDLObject::CaretHeight() const
{
    if (const CLegacyRowBased* rb = ActiveTemplate()) {
        const CLegacyRow* row = rb->GetRow(rb->CaretRow());
        return row ? row->Height() : 0;
    }
    const CMyElementRow* row = m_data.GetRow(m_caret.row);
    return row ? row->Height() : 0;
}

bool CPelmar2dCGDLObject::_SetCaret(CMyElementObj* element, Point32 point, bool after)
{
    if (element) {
        if (element->Kind() == e2d::kElementRowBased) {
            CLegacyRowBased* rb = static_cast<CLegacy2DElement*>(element)->RowBased();
            rb->HitElement(point);
            return SetNextLegacyFld(rb);
        }
        const std::vector<CMyElementObj*> flow = RowFlow(static_cast<uint16_t>(element->Line()));
        auto it = std::find(flow.begin(), flow.end(), element);
        if (it == flow.end())
            return false;
        m_caret.activeRegion = 0;
        m_caret.row = static_cast<uint16_t>(element->Line());
        m_caret.column = static_cast<int32_t>(it - flow.begin()) + (after ? 1 : 0);
        m_caret.hasAnchor = false;
        return true;
    }
    for (int32_t r = m_data.ElementList().GetNumberOfTextRegions() - 1; r >= 1; --r) {
        CLegacy2DElement* e = m_data.ElementList().Get2DElementForTemplate(r);
        if (e->Visible() && e->GetRect().Contains(point.x, point.y))
            return _SetCaret(e, point, false);
    }
    m_caret.activeRegion = 0;
    uint16_t target = m_data.RowOrder().back();
    for (uint16_t key : m_data.RowOrder()) {
        const CMyElementRow* row = m_data.GetRow(key);
        if (point.y < row->Top() + row->Height()) {
            target = key;
            break;
        }
    }
    m_caret.row = target;
    m_caret.column = ColumnAtX(target, point.x);
    m_caret.hasAnchor = false;
    return true;
}

CMyElementObj* CPelmar2dCGDLObject::CurrentElement() const
{
    if (CLegacy2DElement* element = ActiveTemplateElement())
        return element;
    const std::vector<CMyElementObj*> flow = RowFlow(m_caret.row);
    if (m_caret.column > 0 && m_caret.column <= static_cast<int32_t>(flow.size()))
        return flow[static_cast<size_t>(m_caret.column - 1)];
    return nullptr;
}

CMyElementObj* CPelmar2dCGDLObject::PreviousElement() const
{
    const std::vector<CMyElementObj*> flow = RowFlow(m_caret.row);
    if (m_caret.column > 1 && m_caret.column <= static_cast<int32_t>(flow.size()))
        return flow[static_cast<size_t>(m_caret.column - 2)];
    return nullptr;
}

CMyElementObj* CPelmar2dCGDLObject::InsertionElement() const
{
    const std::vector<CMyElementObj*> flow = RowFlow(m_caret.row);
    if (m_caret.column >= 0 && m_caret.column < static_cast<int32_t>(flow.size()))
        return flow[static_cast<size_t>(m_caret.column)];
    return nullptr;
}

// ---- selection -------------------------------------------------------------------------------

void CPelmar2dCGDLObject::SelAll()
{
    if (CLegacyRowBased* rb = ActiveTemplate()) {
        rb->SelectAllChar();
        return;
    }
    m_caret.hasAnchor = true;
    m_caret.anchorRow = m_data.RowOrder().front();
    m_caret.anchorColumn = 0;
    m_caret.row = m_data.RowOrder().back();
    m_caret.column = static_cast<int32_t>(RowFlow(m_caret.row).size());
}

bool CPelmar2dCGDLObject::SelectWord()
{
    ClampCaret();
    const std::vector<CMyElementObj*> flow = RowFlow(m_caret.row);
    auto isWord = [&](int32_t i) {
        const CMyElementObj* e = flow[static_cast<size_t>(i)];
        return e->Kind() == e2d::kElementCharacter && IsWordChar(static_cast<const CMyCharObj*>(e)->Code());
    };
    const int32_t count = static_cast<int32_t>(flow.size());
    int32_t start = std::min(m_caret.column, count - 1);
    if (start < 0 || !isWord(start)) {
        if (start > 0 && isWord(start - 1))
            --start;
        else
            return false;
    }
    int32_t end = start;
    while (start > 0 && isWord(start - 1))
        --start;
    while (end + 1 < count && isWord(end + 1))
        ++end;
    m_caret.hasAnchor = true;
    m_caret.anchorRow = m_caret.row;
    m_caret.anchorColumn = start;
    m_caret.column = end + 1;
    return true;
}

bool CPelmar2dCGDLObject::SelectRow()
{
    ClampCaret();
    m_caret.hasAnchor = true;
    m_caret.anchorRow = m_caret.row;
    m_caret.anchorColumn = 0;
    m_caret.column = static_cast<int32_t>(RowFlow(m_caret.row).size());
    return m_caret.column > 0;
}

void CPelmar2dCGDLObject::ClearSelection()
{
    m_caret.hasAnchor = false;
    if (CLegacyRowBased* rb = ActiveTemplate())
        rb->ClearSelection(true);
}

bool CPelmar2dCGDLObject::TextSelected() const
{
    if (const CLegacyRowBased* rb = ActiveTemplate())
        return rb->HasSelection();
    uint16_t row0, row1;
    int32_t col0, col1;
    return SelectionRange(row0, col0, row1, col1);
}

std::vector<CMyElementObj*> CPelmar2dCGDLObject::SelectedElements() const
{
    std::vector<CMyElementObj*> out;
    uint16_t row0, row1;
    int32_t col0, col1;
    if (!SelectionRange(row0, col0, row1, col1))
        return out;
    const int32_t first = RowRank(row0);
    const int32_t last = RowRank(row1);
    for (int32_t rank = first; rank <= last; ++rank) {
        const uint16_t key = m_data.RowOrder()[static_cast<size_t>(rank)];
        const std::vector<CMyElementObj*> flow = RowFlow(key);
        const int32_t from = rank == first ? col0 : 0;
        const int32_t to = rank == last ? std::min(col1, static_cast<int32_t>(flow.size())) : static_cast<int32_t>(flow.size());
        for (int32_t i = std::max(from, 0); i < to; ++i)
            out.push_back(flow[static_cast<size_t>(i)]);
    }
    return out;
}

QString CPelmar2dCGDLObject::SelectedText() const
{
    QString text;
    int16_t line = 0;
    bool first = true;
    for (const CMyElementObj* e : SelectedElements()) {
        if (!first && e->Line() != line)
            text.append(QChar(u'\r'));
        first = false;
        line = e->Line();
        if (e->Kind() == e2d::kElementCharacter) {
            const char32_t code = static_cast<const CMyCharObj*>(e)->Code();
            text.append(QString::fromUcs4(&code, 1));
        }
    }
    return text;
}

bool CPelmar2dCGDLObject::DeleteSel(bool record)
{
    EditScope scope = BeginEdit(kEditDelete);
    bool deleted = false;
    if (CLegacyRowBased* rb = ActiveTemplate()) {
        deleted = rb->DeleteSelection();
        if (deleted) {
            m_data.RecountFonts();
            rb->InsertUnderlines();
            m_data.Layout();
        }
    } else {
        deleted = DeleteSelectionNow();
        if (deleted)
            m_data.Layout();
    }
    EndEdit(scope);
    return deleted;
}

bool CPelmar2dCGDLObject::DeleteObj()
{
    if (TextSelected())
        return DeleteSel(true);
    return HandleChar(8);
}

bool CPelmar2dCGDLObject::DeleteAction(const std::vector<CMyElementObj*>& elements, bool record)
{
    EditScope scope = BeginEdit(kEditDelete);
    bool any = false;
    for (CMyElementObj* e : elements)
        any = RemoveElement(e, true) || any;
    ClampCaret();
    if (any)
        m_data.Layout();
    EndEdit(scope);
    return any;
}

bool CPelmar2dCGDLObject::DeleteElement(CMyElementObj* element, bool releaseEmbedded, bool record)
{
    EditScope scope = BeginEdit(kEditDelete);
    uint16_t row = 0;
    int32_t column = -1;
    if (element && element->Kind() != e2d::kElementRowBased) {
        row = static_cast<uint16_t>(element->Line());
        const std::vector<CMyElementObj*> flow = RowFlow(row);
        column = static_cast<int32_t>(std::find(flow.begin(), flow.end(), element) - flow.begin());
    }
    const bool removed = element && RemoveElement(element, releaseEmbedded);
    if (removed && row == m_caret.row && column >= 0 && column < m_caret.column)
        --m_caret.column;
    ClampCaret();
    if (removed)
        m_data.Layout();
    EndEdit(scope);
    return removed;
}

bool CPelmar2dCGDLObject::DeleteToEndOfRow()
{
    EditScope scope = BeginEdit(kEditDelete);
    ClampCaret();
    const std::vector<CMyElementObj*> flow = RowFlow(m_caret.row);
    bool any = false;
    for (size_t i = static_cast<size_t>(m_caret.column); i < flow.size(); ++i)
        any = RemoveElement(flow[i], true) || any;
    if (any)
        m_data.Layout();
    EndEdit(scope);
    return any;
}

// ---- rows --------------------------------------------------------------------------------

int32_t CPelmar2dCGDLObject::GetNumberOfRows() const
{
    return m_data.GetRowCount();
}

int32_t CPelmar2dCGDLObject::RowCount(int16_t line) const
{
    int32_t count = 0;
    for (const CMyElementObj* e : RowFlow(static_cast<uint16_t>(line)))
        count += e->IsDeleted() ? 0 : 1;
    return count;
}

void CPelmar2dCGDLObject::BuildRowIndexes()
{
    m_data.ElementList().CheckSort(m_data.RowOrder());
    m_data.Layout();
}

int32_t CPelmar2dCGDLObject::GetAllRowIdx(std::vector<uint16_t>& keys) const
{
    keys = m_data.RowOrder();
    return static_cast<int32_t>(keys.size());
}

int32_t CPelmar2dCGDLObject::GetScanlineSortedRowList(std::vector<uint16_t>& keys, bool visibleOnly) const
{
    keys.clear();
    for (uint16_t key : m_data.RowOrder()) {
        const CMyElementRow* row = m_data.GetRow(key);
        if (!visibleOnly || (row->Top() < m_data.TextRect().bottom && row->Top() + row->Height() > m_data.TextRect().top))
            keys.push_back(key);
    }
    std::stable_sort(keys.begin(), keys.end(),
                     [&](uint16_t a, uint16_t b) { return m_data.GetRow(a)->Top() < m_data.GetRow(b)->Top(); });
    return static_cast<int32_t>(keys.size());
}

bool CPelmar2dCGDLObject::SwapRows(int32_t direction)
{
    EditScope scope = BeginEdit(kEditRows);
    const int32_t rank = RowRank(m_caret.row);
    const bool swapped = direction != 0 && m_data.SwapRowOrder(rank, rank + (direction < 0 ? -1 : 1));
    if (swapped)
        m_data.Layout();
    EndEdit(scope);
    return swapped;
}

bool CPelmar2dCGDLObject::SwapRowPriorities(int32_t direction)
{
    EditScope scope = BeginEdit(kEditRows);
    const int32_t rank = RowRank(m_caret.row);
    CMyElementRow* row = m_data.GetRow(m_caret.row);
    CMyElementRow* other = m_data.RowAt(rank + (direction < 0 ? -1 : 1));
    const bool swapped = direction != 0 && row && other;
    if (swapped) {
        for (int32_t which = 0; which < 2; ++which) {
            const int32_t mine = row->Priority(which);
            row->SetPriority(which, other->Priority(which));
            other->SetPriority(which, mine);
        }
        m_data.Touch();
    }
    EndEdit(scope);
    return swapped;
}

bool CPelmar2dCGDLObject::RowJustify(CMyElementRow* row)
{
    if (!row || !m_data.GetRow(row->Key()))
        return false;
    m_data.Touch();
    m_data.Layout();
    return true;
}

bool CPelmar2dCGDLObject::RowJustifyEx(int32_t justification, int32_t flag)
{
    if (justification < e2d::kJustifyLeft || justification > e2d::kJustifyFull)
        return false;
    EditScope scope = BeginEdit(kEditRows);
    if (flag == 1) {
        m_data.GetRow(m_caret.row)->SetJustification(justification);
    } else {
        m_data.SetDefaultJustification(justification);
        for (uint16_t key : m_data.RowOrder())
            m_data.GetRow(key)->SetJustification(0);
    }
    m_data.Touch();
    m_data.Layout();
    EndEdit(scope);
    return true;
}

bool CPelmar2dCGDLObject::RowJustifyOneShot(int32_t justification)
{
    if (justification < e2d::kJustifyLeft || justification > e2d::kJustifyFull)
        return false;
    EditScope scope = BeginEdit(kEditRows);
    for (uint16_t key : m_data.RowOrder())
        m_data.GetRow(key)->SetJustification(justification);
    m_data.Touch();
    m_data.Layout();
    EndEdit(scope);
    return true;
}

bool CPelmar2dCGDLObject::CheckRowJustify(CMyElementRow* row, int32_t flag)
{
    if (!row || !m_data.GetRow(row->Key()))
        return false;
    if (row->Justification() < e2d::kJustifyNone || row->Justification() > e2d::kJustifyFull)
        row->SetJustification(e2d::kJustifyNone);
    m_data.Layout();
    return true;
}

CMyElementObj* CPelmar2dCGDLObject::FindNextRowCharacter(uint16_t row, int32_t x) const
{
    for (CMyElementObj* e : RowFlow(row)) {
        if (!e->IsDeleted() && e->GetX() + e->Width() > x)
            return e;
    }
    return nullptr;
}

bool CPelmar2dCGDLObject::RowShift(int32_t keyCode, int32_t count)
{
    CMyElementRow* row = m_data.GetRow(m_caret.row);
    if (!row || count <= 0)
        return false;
    if (keyCode == 38 || keyCode == 40) {
        bool moved = false;
        for (int32_t i = 0; i < count; ++i) {
            if (!SwapRows(keyCode == 38 ? -1 : 1))
                break;
            moved = true;
        }
        return moved;
    }
    if (keyCode != 37 && keyCode != 39)
        return false;
    EditScope scope = BeginEdit(kEditRows);
    const int32_t indent = std::max(0, row->IndentStart() + (keyCode == 39 ? count : -count));
    row->SetIndents(indent, row->IndentEnd());
    m_data.Touch();
    m_data.Layout();
    EndEdit(scope);
    return true;
}

bool CPelmar2dCGDLObject::InsertRow()
{
    EditScope scope = BeginEdit(kEditRows);
    const int32_t rank = RowRank(m_caret.row);
    CMyElementRow* row = m_data.InsertRowAfter(rank > 0 ? m_data.RowOrder()[static_cast<size_t>(rank - 1)] : 0);
    if (row) {
        m_caret.row = row->Key();
        m_caret.column = 0;
        m_caret.hasAnchor = false;
        m_data.ElementList().CheckSort(m_data.RowOrder());
        m_data.Layout();
    }
    EndEdit(scope);
    return row != nullptr;
}

bool CPelmar2dCGDLObject::DeleteRow()
{
    EditScope scope = BeginEdit(kEditRows);
    ClampCaret();
    for (CMyElementObj* e : RowFlow(m_caret.row))
        RemoveElement(e, true);
    const int32_t rank = RowRank(m_caret.row);
    if (m_data.RemoveRow(m_caret.row))
        m_caret.row = m_data.RowOrder()[static_cast<size_t>(std::min(rank, static_cast<int32_t>(m_data.RowOrder().size()) - 1))];
    m_caret.column = 0;
    m_caret.hasAnchor = false;
    m_data.Touch();
    m_data.Layout();
    EndEdit(scope);
    return true;
}

bool CPelmar2dCGDLObject::InsertRowTab()
{
    CMyElementRow* row = m_data.GetRow(m_caret.row);
    if (!row)
        return false;
    EditScope scope = BeginEdit(kEditRows);
    const bool added = row->AddTab(CaretX() - row->GetRowStartPos().x + row->IndentStart());
    if (added) {
        m_data.Touch();
        m_data.Layout();
    }
    EndEdit(scope);
    return added;
}

bool CPelmar2dCGDLObject::AlignOnRowTab(int32_t tab, CMyElementRow* row, int32_t flags, int32_t* newIndex)
{
    if (!row)
        row = m_data.GetRow(m_caret.row);
    if (!row || m_data.GetRow(row->Key()) != row || !row->GetTab(tab))
        return false;
    const int32_t moved = row->SortTabs(tab);
    if (newIndex)
        *newIndex = moved;
    m_data.Touch();
    if (flags & 1)
        m_data.Layout();
    return true;
}

// ---- templates -------------------------------------------------------------------------------

CLegacyRowBased* CPelmar2dCGDLObject::ActiveTemplate() const
{
    CLegacy2DElement* element = ActiveTemplateElement();
    return element ? element->RowBased() : nullptr;
}

bool CPelmar2dCGDLObject::InTemplate(bool on)
{
    if (!on) {
        if (CLegacyRowBased* rb = ActiveTemplate())
            m_pLastTemplate = rb;
        m_caret.activeRegion = 0;
        return true;
    }
    if (InTemplate())
        return true;
    CLegacyRowBased* target = nullptr;
    if (CMyElementObj* e = InsertionElement(); e && e->Kind() == e2d::kElementRowBased)
        target = static_cast<CLegacy2DElement*>(e)->RowBased();
    if (!target && m_pLastTemplate && m_data.ElementList().RegionOf(m_pLastTemplate) > 0)
        target = m_pLastTemplate;
    if (!target)
        target = m_data.ElementList().GetTextRegionPtr(1);
    return target && SetNextLegacyFld(target);
}

bool CPelmar2dCGDLObject::SetNextLegacyFld(CLegacyRowBased* rowBased)
{
    const int32_t region = m_data.ElementList().RegionOf(rowBased);
    if (region < 1)
        return false;
    m_caret.activeRegion = region;
    m_caret.hasAnchor = false;
    m_pLastTemplate = rowBased;
    rowBased->ArmAutoErase();
    return true;
}

bool CPelmar2dCGDLObject::SelectTemplate(CLegacyRowBased* rowBased, bool add)
{
    if (!add)
        m_selectedTemplates.clear();
    if (!rowBased || m_data.ElementList().RegionOf(rowBased) < 1)
        return false;
    if (std::find(m_selectedTemplates.begin(), m_selectedTemplates.end(), rowBased) == m_selectedTemplates.end())
        m_selectedTemplates.push_back(rowBased);
    return true;
}

bool CPelmar2dCGDLObject::AlignTemplates(int32_t edge)
{
    if (m_selectedTemplates.size() < 2)
        return false;
    EditScope scope = BeginEdit(kEditTemplate);
    CLegacyRowBased* active = ActiveTemplate();
    const bool activeSelected =
        std::find(m_selectedTemplates.begin(), m_selectedTemplates.end(), active) != m_selectedTemplates.end();
    const CLegacy2DElement* reference = (activeSelected ? active : m_selectedTemplates.front())->Element();
    const Rect32 ref = reference->GetRect();
    for (CLegacyRowBased* rb : m_selectedTemplates) {
        CLegacy2DElement* e = rb->Element();
        const Rect32 rc = e->GetRect();
        switch (edge) {
        case 0:
            e->Move({ref.left - rc.left, 0});
            break;
        case 1:
            e->Move({ref.right - rc.right, 0});
            break;
        case 2:
            e->Move({0, ref.top - rc.top});
            break;
        case 3:
            e->Move({0, ref.bottom - rc.bottom});
            break;
        default:
            e->SetSize(ref.Width(), e->Height());
            break;
        }
    }
    m_data.Touch();
    m_data.Layout();
    EndEdit(scope);
    return true;
}

bool CPelmar2dCGDLObject::AlignTemplatesLeft() { return AlignTemplates(0); }
bool CPelmar2dCGDLObject::AlignTemplatesRight() { return AlignTemplates(1); }
bool CPelmar2dCGDLObject::AlignTemplatesTop() { return AlignTemplates(2); }
bool CPelmar2dCGDLObject::AlignTemplatesBottom() { return AlignTemplates(3); }
bool CPelmar2dCGDLObject::ResizeTemplatesWidth() { return AlignTemplates(4); }

// ---- find and replace ------------------------------------------------------------------------------

namespace {

// The free text as one string, rows separated by a line feed, with the
// element sequence number behind every code unit (-1 for a separator).
struct SearchText
{
    QString text;
    std::vector<int32_t> element;
};

SearchText BuildSearchText(const std::vector<CMyElementObj*>& elements)
{
    SearchText s;
    int16_t line = 0;
    for (size_t i = 0; i < elements.size(); ++i) {
        const CMyElementObj* e = elements[i];
        if (i > 0 && e->Line() != line) {
            s.text.append(QChar(u'\n'));
            s.element.push_back(-1);
        }
        line = e->Line();
        char32_t code = 0xFFFC;
        if (e->Kind() == e2d::kElementCharacter)
            code = static_cast<const CMyCharObj*>(e)->Code();
        const QString unit = QString::fromUcs4(&code, 1);
        s.text.append(unit);
        for (qsizetype k = 0; k < unit.size(); ++k)
            s.element.push_back(static_cast<int32_t>(i));
    }
    return s;
}

// The first match at or after element `from`: its first element and the
// element after its last; false when there is none.
bool FindMatch(const SearchText& s, const QString& needle, bool matchCase, bool wholeWord, int32_t from,
               int32_t& first, int32_t& end)
{
    if (needle.isEmpty())
        return false;
    qsizetype offset = 0;
    while (offset < static_cast<qsizetype>(s.element.size()) && (s.element[static_cast<size_t>(offset)] < from))
        ++offset;
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (qsizetype at = s.text.indexOf(needle, offset, cs); at >= 0; at = s.text.indexOf(needle, at + 1, cs)) {
        const qsizetype stop = at + needle.size();
        bool crossesRow = false;
        for (qsizetype k = at; k < stop; ++k)
            crossesRow |= s.element[static_cast<size_t>(k)] < 0;
        if (crossesRow)
            continue;
        if (wholeWord) {
            const bool before = at > 0 && IsWordChar(s.text.at(at - 1).unicode());
            const bool after = stop < s.text.size() && IsWordChar(s.text.at(stop).unicode());
            if (before || after)
                continue;
        }
        first = s.element[static_cast<size_t>(at)];
        end = s.element[static_cast<size_t>(stop - 1)] + 1;
        return true;
    }
    return false;
}

} // namespace

int32_t CPelmar2dCGDLObject::FindString(const char* text, bool matchCase, bool wholeWord, int32_t* position)
{
    if (!text || !position)
        return 0;
    const std::vector<CMyElementObj*> elements = FreeTextElements();
    int32_t first = 0, end = 0;
    if (!FindMatch(BuildSearchText(elements), orvia::Cp1252ToUtf16(text), matchCase, wholeWord, *position, first, end))
        return 0;
    m_caret.activeRegion = 0;
    _SetCaret(elements[static_cast<size_t>(first)], {}, false);
    m_caret.hasAnchor = true;
    m_caret.anchorRow = m_caret.row;
    m_caret.anchorColumn = m_caret.column;
    _SetCaret(elements[static_cast<size_t>(end - 1)], {}, true);
    m_caret.hasAnchor = true;
    *position = end;
    return 1;
}

int32_t CPelmar2dCGDLObject::ReplaceSelection(const QString& replacement)
{
    const std::vector<CMyElementObj*> selected = SelectedElements();
    const LOGFONTA keepFont = m_caret.font;
    const EFFPAR keepEffects = m_caret.effects;
    if (!selected.empty())
        m_data.GetFontEffect(selected.front(), &m_caret.font, &m_caret.effects);
    DeleteSelectionNow();
    const bool overwrite = m_caret.overwrite;
    m_caret.overwrite = false;
    int32_t index = InsertIndex(m_caret.row, m_caret.column);
    const uint16_t fontId = CurrentFontId();
    int32_t inserted = 0;
    for (uint code : replacement.toUcs4())
        inserted += InsertCode(code, fontId, index) ? 1 : 0;
    m_caret.overwrite = overwrite;
    m_caret.font = keepFont;
    m_caret.effects = keepEffects;
    return inserted;
}

int32_t CPelmar2dCGDLObject::ReplaceString(const char* find, const char* replace, bool matchCase, bool wholeWord,
                                           int32_t* position)
{
    if (!find || !replace || !position)
        return kNothingReplaced;
    EditScope scope = BeginEdit(kEditReplace);
    int32_t result = kNothingReplaced;
    int32_t from = *position;
    if (FindString(find, matchCase, wholeWord, &from)) {
        ReplaceSelection(orvia::Cp1252ToUtf16(replace));
        m_data.RecountFonts();
        m_data.Layout();
        int32_t next = CaretPosition();
        result = FindString(find, matchCase, wholeWord, &next) ? kReplacedNextSelected : kReplacedNoMore;
        *position = result == kReplacedNoMore ? CaretPosition() : next;
    }
    EndEdit(scope);
    return result;
}

int32_t CPelmar2dCGDLObject::ReplaceAll(const char* find, const char* replace, bool matchCase, bool wholeWord)
{
    if (!find || !replace)
        return 0;
    EditScope scope = BeginEdit(kEditReplace);
    const QString replacement = orvia::Cp1252ToUtf16(replace);
    int32_t count = 0;
    int32_t from = 0;
    while (FindString(find, matchCase, wholeWord, &from)) {
        ReplaceSelection(replacement);
        from = CaretPosition();
        ++count;
        if (count > static_cast<int32_t>(e2d::EngineRecord::kMaxElements))
            break;
    }
    if (count) {
        m_data.RecountFonts();
        m_data.Layout();
    }
    EndEdit(scope);
    return count;
}

// ---- misc --------------------------------------------------------------------------------------

bool CPelmar2dCGDLObject::_GetTM(int32_t* metrics) const
{
    if (!metrics)
        return false;
    auto& measurer = m_data.Measurer();
    const auto& fm = measurer.Metrics(m_caret.font, m_caret.effects);
    metrics[0] = fm.ascent + fm.descent + m_caret.effects.leading;
    metrics[1] = static_cast<int32_t>(std::lround(measurer.Measure(U'x', m_caret.font, m_caret.effects).advance));
    return true;
}

int32_t CPelmar2dCGDLObject::CreateBlur(int32_t horizontal, int32_t vertical, CMyElementObj* element, bool rowScope,
                                        bool templateScope)
{
    if (element && element->Kind() == e2d::kElementRowBased)
        return static_cast<CLegacy2DElement*>(element)->RowBased()->CreateBlur(horizontal, vertical);
    if (templateScope) {
        CLegacyRowBased* rb = ActiveTemplate();
        return rb ? rb->CreateBlur(horizontal, vertical) : 0;
    }
    int32_t made = 0;
    const int16_t line = element ? element->Line() : static_cast<int16_t>(m_caret.row);
    for (CMyElementObj* e : FreeTextElements()) {
        if (e->Kind() != e2d::kElementCharacter || static_cast<CMyCharObj*>(e)->IsSpace())
            continue;
        if (rowScope && e->Line() != line)
            continue;
        auto blur = e->Clone();
        static_cast<CMyCharObj*>(blur.get())->SetBlurSize(std::max(horizontal, vertical));
        e->SetBlurElement(std::move(blur));
        ++made;
    }
    return made;
}

void CPelmar2dCGDLObject::SetSafeTitle(int32_t percent, const Rect32& display)
{
    percent = std::clamp(percent, 1, 100);
    const int32_t insetX = display.Width() * (100 - percent) / 200;
    const int32_t insetY = display.Height() * (100 - percent) / 200;
    m_data.SetTextRect({display.left + insetX, display.top + insetY, display.right - insetX, display.bottom - insetY});
    m_data.Touch();
    m_data.Layout();
}
