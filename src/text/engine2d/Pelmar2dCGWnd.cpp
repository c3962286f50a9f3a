#include "text/engine2d/Pelmar2dCGWnd.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/archive/Archive.h"
#include "platform/egl/GLHeaders.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/glyphs/BitmapFontRecord.h"
#include "text/engine2d/records/EngineRecord.h"
#include "text/engine2d/templates/Legacy2DElement.h"

#include <algorithm>
#include <utility>
#include <climits>
#include <cmath>

using orvia::engine2d::Point32;
using orvia::engine2d::Rect32;
namespace e2d = orvia::engine2d;

std::atomic<int32_t> CPelmar2dCGWnd::M_bDisableUndo{0};
std::atomic<bool> CPelmar2dCGWnd::M_bRightToLeft{false};
std::atomic<bool> CPelmar2dCGWnd::M_bUsingExternalIME{false};
std::atomic<bool>& CPelmar2dCGWnd::m_bUsingExternalIME = CPelmar2dCGWnd::M_bUsingExternalIME;
std::atomic<bool> CPelmar2dCGWnd::M_bWordWrap{false};
std::atomic<bool> CPelmar2dCGWnd::M_bRowShiftLock{false};
std::atomic<int32_t> CPelmar2dCGWnd::M_iScaleIncrement{5};
std::atomic<int32_t> CPelmar2dCGWnd::m_CursorType{1};

namespace {

enum VirtualKey : uint32_t {
    kVkPrior = 33,
    kVkNext = 34,
    kVkEnd = 35,
    kVkHome = 36,
    kVkLeft = 37,
    kVkUp = 38,
    kVkRight = 39,
    kVkDown = 40,
    kVkDelete = 46,
};

constexpr uint32_t kMouseShift = 0x0004;

constexpr uint32_t kFlagRotated = 1;
constexpr uint32_t kFlagContentChanged = 2;
constexpr uint32_t kFlagCaretEnabled = 4;

constexpr int32_t kMaxCoordinate = 1 << 20;

[[noreturn]] void BadSchema(CArchive& ar)
{
    throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName);
}

Rect32 LoadRect(CArchive& ar)
{
    Rect32 rc;
    ar >> rc.left >> rc.top >> rc.right >> rc.bottom;
    if (std::abs(rc.left) > kMaxCoordinate || std::abs(rc.top) > kMaxCoordinate || std::abs(rc.right) > kMaxCoordinate
        || std::abs(rc.bottom) > kMaxCoordinate)
        BadSchema(ar);
    return rc;
}

} // namespace

CPelmar2dCGWnd::CPelmar2dCGWnd(CGlyphFontCache* cache)
    : m_data(cache), m_dl(m_data), m_defaultFont(e2d::DefaultLogFont())
{
    m_data.SetTextRect(m_rcDisplay);
    m_dl.SetFont(m_defaultFont);
    m_dl.SetEff(m_defaultEffects);
}

CPelmar2dCGWnd::~CPelmar2dCGWnd() = default;

// ---- record ------------------------------------------------------------------------------

void CPelmar2dCGWnd::StoreWindowBlock(CArchive& ar) const
{
    ar << m_nKind << m_wChangeCount;
    for (const Rect32* rc : {&m_rcDisplay, &m_rcDIO})
        ar << rc->left << rc->top << rc->right << rc->bottom;
    ar << m_nHScroll << m_nVScroll << m_nHExtent << m_nVExtent << m_nBackgroundMode;
    const uint32_t flags = (m_bRotated ? kFlagRotated : 0) | (m_bContentChanged ? kFlagContentChanged : 0)
        | (m_bCaretEnabled ? kFlagCaretEnabled : 0);
    ar << flags;
    for (int32_t v : m_anScissor)
        ar << v;
    CMyFontEffect(m_defaultFont, m_defaultEffects).Serialize(ar);
}

void CPelmar2dCGWnd::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        const uint32_t version = e2d::EngineRecord::NeededVersion(m_data);
        ar << kMagic << version;
        StoreWindowBlock(ar);
        e2d::EngineRecord::StoreContent(ar, m_data, m_dl.Caret(), version);
        return;
    }
    uint32_t magic = 0;
    uint32_t version = 0;
    ar >> magic;
    if (magic != kMagic)
        BadSchema(ar);
    ar >> version;
    if (version < 1 || version > kRecordVersion)
        BadSchema(ar);
    int32_t kind = 0, hScroll = 0, vScroll = 0, hExtent = 0, vExtent = 0, mode = 0;
    uint16_t changeCount = 0;
    uint32_t flags = 0;
    int32_t scissor[4];
    ar >> kind >> changeCount;
    const Rect32 display = LoadRect(ar);
    const Rect32 dio = LoadRect(ar);
    ar >> hScroll >> vScroll >> hExtent >> vExtent >> mode >> flags;
    for (int32_t& v : scissor)
        ar >> v;
    if (kind < 0 || kind > 7 || mode < 0 || mode > 4 || (flags & ~7u))
        BadSchema(ar);
    CMyFontEffect defaults;
    defaults.Serialize(ar);
    e2d::CaretState caret;
    e2d::EngineRecord::LoadContent(ar, m_data, caret, version);

    m_dl.Caret() = caret;
    m_nKind = kind;
    m_wChangeCount = changeCount;
    m_rcDisplay = display;
    m_rcDIO = dio;
    m_nHScroll = hScroll;
    m_nVScroll = vScroll;
    m_nHExtent = hExtent;
    m_nVExtent = vExtent;
    m_nBackgroundMode = mode;
    m_pBkgObject = nullptr;
    m_pBkgImage = nullptr;
    m_bRotated = (flags & kFlagRotated) != 0;
    m_bContentChanged = (flags & kFlagContentChanged) != 0;
    m_bCaretEnabled = (flags & kFlagCaretEnabled) != 0;
    std::copy(std::begin(scissor), std::end(scissor), m_anScissor);
    m_defaultFont = defaults.m_font;
    m_defaultEffects = defaults.m_effects;
    m_dl.ResetHistory();
}

// ---- fonts -----------------------------------------------------------------------------------

void CPelmar2dCGWnd::SetFontData(const LOGFONTA& font)
{
    SetFontEffectData(font, m_defaultEffects);
}

void CPelmar2dCGWnd::SetEffectData(const EFFPAR& effects)
{
    SetFontEffectData(m_defaultFont, effects);
}

void CPelmar2dCGWnd::SetFontEffectData(const LOGFONTA& font, const EFFPAR& effects)
{
    m_defaultFont = font;
    m_defaultEffects = effects;
    m_dl.SetFont(font);
    m_dl.SetEff(effects);
    // Empty rows take the height of the font that text typed into them gets.
    m_data.SetDefaultFontEffect(font, effects);
    if (m_dl.TextSelected())
        m_dl.SetColorFontProperties(nullptr);
}

void CPelmar2dCGWnd::SetAllTextWithDefaultColorFont()
{
    const uint64_t version = m_data.ContentVersion();
    m_dl.CreateUndoModel();
    ResetTextFont(m_defaultFont, m_defaultEffects, nullptr);
    m_data.SetDefaultFontEffect(m_defaultFont, m_defaultEffects);
    m_data.Layout();
    if (m_data.ContentVersion() != version)
        m_dl.BuildUndoEntry(0);
    else
        m_dl.DestroyUndoModel();
}

bool CPelmar2dCGWnd::SetAllTextWithFieldColorFont(CLegacyRowBased* field)
{
    if (!field || m_data.ElementList().RegionOf(field) < 1)
        return false;
    LOGFONTA font;
    EFFPAR effects;
    field->TextFont(font, effects);
    m_dl.CreateUndoModel();
    ResetTextFont(font, effects, field);
    m_data.Touch();
    m_data.Layout();
    return m_dl.BuildUndoEntry(0);
}

void CPelmar2dCGWnd::ResetTextFont(const LOGFONTA& font, const EFFPAR& effects, CLegacyRowBased* onlyField)
{
    const LOGFONTA keepFont = m_dl.CurrentFont();
    const EFFPAR keepEffects = m_dl.CurrentEffects();
    const bool inTemplate = m_dl.InTemplate();
    m_dl.InTemplate(false);
    m_dl.SetFont(font);
    m_dl.SetEff(effects);
    m_dl.SelAll();
    m_dl.SetColorFontProperties(nullptr);
    m_dl.ClearSelection();
    if (onlyField) {
        onlyField->SetColorFontProperties(font, effects);
    } else {
        for (int32_t r = 1; r < m_data.ElementList().GetNumberOfTextRegions(); ++r)
            m_data.ElementList().GetTextRegionPtr(r)->SetColorFontProperties(font, effects);
    }
    if (inTemplate)
        m_dl.InTemplate(true);
    if (onlyField) {
        // The caret goes on writing in the font it had.
        m_dl.SetFont(keepFont);
        m_dl.SetEff(keepEffects);
    }
}

// ---- geometry --------------------------------------------------------------------------------

void CPelmar2dCGWnd::Resize(const Rect32& rect)
{
    m_rcDisplay = rect;
    m_data.SetTextRect(rect);
    m_data.Touch();
    m_data.Layout();
}

void CPelmar2dCGWnd::SetViewTransform(double scaleX, double scaleY, Point32 origin)
{
    m_dScaleX = scaleX > 0.0 ? scaleX : 1.0;
    m_dScaleY = scaleY > 0.0 ? scaleY : 1.0;
    m_ptOrigin = origin;
}

void CPelmar2dCGWnd::MyClientToScreen(Point32& point) const
{
    point.x = m_ptOrigin.x + static_cast<int32_t>(std::lround((point.x - m_nHScroll) * m_dScaleX));
    point.y = m_ptOrigin.y + static_cast<int32_t>(std::lround((point.y - m_nVScroll) * m_dScaleY));
}

void CPelmar2dCGWnd::MyScreenToClient(Point32& point) const
{
    point.x = static_cast<int32_t>(std::lround((point.x - m_ptOrigin.x) / m_dScaleX)) + m_nHScroll;
    point.y = static_cast<int32_t>(std::lround((point.y - m_ptOrigin.y) / m_dScaleY)) + m_nVScroll;
}

int32_t CPelmar2dCGWnd::LowestLinePosition() const
{
    int32_t lowest = m_rcDisplay.top;
    for (int32_t i = 0; i < m_data.GetRowCount(); ++i) {
        if (const CMyElementRow* row = m_data.RowAt(i))
            lowest = std::max(lowest, row->Top() + row->Height());
    }
    Point32 point{0, lowest};
    MyClientToScreen(point);
    return point.y;
}

void CPelmar2dCGWnd::SetScrollPositions(int32_t horizontal, int32_t vertical)
{
    m_nHScroll = horizontal;
    m_nVScroll = vertical;
}

void CPelmar2dCGWnd::AddPendingScroll(int32_t horizontal, int32_t vertical)
{
    auto add = [](int32_t a, int32_t b) {
        return static_cast<int32_t>(std::clamp<int64_t>(int64_t{a} + b, INT32_MIN, INT32_MAX));
    };
    m_ptPendingScroll = {add(m_ptPendingScroll.x, horizontal), add(m_ptPendingScroll.y, vertical)};
}

bool CPelmar2dCGWnd::AdjustRollScrollPosition()
{
    const Point32 caret = m_dl._GetCaret();
    const int32_t height = m_rcDisplay.Height();
    const int32_t bottom = caret.y + m_dl.CaretHeight();
    int32_t scroll = m_nVScroll;
    if (caret.y < scroll)
        scroll = caret.y;
    else if (bottom > scroll + height)
        scroll = bottom - height;
    const bool moved = scroll != m_nVScroll;
    m_nVScroll = scroll;
    return moved;
}

bool CPelmar2dCGWnd::AdjustCrawlScrollPosition()
{
    const Point32 caret = m_dl._GetCaret();
    const int32_t width = m_rcDisplay.Width();
    int32_t scroll = m_nHScroll;
    if (caret.x < scroll)
        scroll = caret.x;
    else if (caret.x > scroll + width)
        scroll = caret.x - width;
    const bool moved = scroll != m_nHScroll;
    m_nHScroll = scroll;
    return moved;
}

// ---- keyboard and mouse ------------------------------------------------------------------------

char32_t CPelmar2dCGWnd::TakeTypedCode(uint32_t code)
{
    // UTF-16 arrives a code unit at a time: a high surrogate waits for its
    // low one; a surrogate without its partner is dropped.
    const char16_t pending = std::exchange(m_wPendingHighSurrogate, 0);
    if (code >= 0xD800 && code <= 0xDBFF) {
        m_wPendingHighSurrogate = static_cast<char16_t>(code);
        return 0;
    }
    if (code >= 0xDC00 && code <= 0xDFFF) {
        if (!pending)
            return 0;
        return 0x10000 + ((char32_t{pending} - 0xD800) << 10) + (code - 0xDC00);
    }
    // Controls other than the editing ones, the noncharacters U+FFFE and
    // U+FFFF and codes beyond Unicode type nothing.
    const bool editingControl = code == 8 || code == 9 || code == 10 || code == 13 || code == 127;
    if ((code < 0x20 && !editingControl) || code == 0xFFFE || code == 0xFFFF || code > 0x10FFFF)
        return 0;
    return CMyCharObj::ToTypedCode(code);
}

bool CPelmar2dCGWnd::OnChar2DCG(uint32_t code, uint32_t repeat, uint32_t flags)
{
    bool done = false;
    m_dl.NoteNoEdit();
    // A key's repeat count is a 16-bit field of the key message.
    const uint32_t times = std::clamp<uint32_t>(repeat, 1, 0xFFFF);
    const char32_t typed = TakeTypedCode(code);
    if (typed == 0)
        return false;
    if (times > 1 && typed >= 0x20 && typed != 0x7F && typed <= 0x10FFFF && !(typed >= 0xD800 && typed <= 0xDFFF)) {
        // A repeated character goes in as one text (one layout, one undo record).
        const char32_t one[1] = {typed};
        const QString unit = QString::fromUcs4(one, 1);
        done = m_dl.AddWideText(unit.repeated(times)) == 0;
    } else {
        for (uint32_t i = 0; i < times; ++i)
            done = m_dl.HandleChar(typed) || done;
    }
    m_bContentChanged = m_bContentChanged || done;
    if (done)
        NoteCaretScroll();
    return done;
}

bool CPelmar2dCGWnd::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags)
{
    const bool done = HandleKeyDown(key, repeat, flags);
    if (done)
        NoteCaretScroll();
    return done;
}

void CPelmar2dCGWnd::NoteCaretScroll()
{
    // Only crawls (1) scroll sideways and rolls (2) up and down.
    if (m_nKind != 1 && m_nKind != 2)
        return;
    const Point32 caret = m_dl._GetCaret();
    // The span the caret needs, and the visible span once the moves already
    // asked for are applied.
    auto needed = [](int64_t low, int64_t high, int64_t position, int64_t visible) -> int64_t {
        if (low < position)
            return low - position;
        if (high > position + visible)
            return high - (position + visible);
        return 0;
    };
    auto clamp32 = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    if (m_nKind == 1) {
        const int64_t position = int64_t{m_nHScroll} + m_ptPendingScroll.x;
        const int64_t delta = needed(caret.x, caret.x, position, std::max(0, m_rcDisplay.Width()));
        if (delta != 0)
            AddPendingScroll(clamp32(delta), 0);
    } else {
        const int64_t position = int64_t{m_nVScroll} + m_ptPendingScroll.y;
        const int64_t bottom = int64_t{caret.y} + std::max(0, m_dl.CaretHeight());
        const int64_t delta = needed(caret.y, bottom, position, std::max(0, m_rcDisplay.Height()));
        if (delta != 0)
            AddPendingScroll(0, clamp32(delta));
    }
}

void CPelmar2dCGWnd::Create(const void* parent, const Rect32& rect, int32_t id)
{
    m_pParentWnd = parent;
    m_pNotifyWnd = parent;
    m_pOwnerWnd = parent;
    m_nChildId = id;
    m_rcClient = rect;
    m_bCreated = true;
}

bool CPelmar2dCGWnd::HandleKeyDown(uint32_t key, uint32_t repeat, uint32_t flags)
{
    m_dl.NoteNoEdit();
    const int32_t count = static_cast<int32_t>(std::max<uint32_t>(repeat, 1));
    if (M_bRowShiftLock.load() && key >= kVkLeft && key <= kVkDown)
        return m_dl.RowShift(static_cast<int32_t>(key), count);
    switch (key) {
    case kVkLeft:
        return m_dl.CursorLeftRight(-count, m_bShift);
    case kVkRight:
        return m_dl.CursorLeftRight(count, m_bShift);
    case kVkUp:
        return m_dl.CursorUpDown(-count, m_bShift);
    case kVkDown:
        return m_dl.CursorUpDown(count, m_bShift);
    case kVkHome:
        m_bControl ? m_dl.CtrlHomeCursor() : m_dl.HomeCursor();
        return true;
    case kVkEnd:
        m_bControl ? m_dl.CtrlEndCursor() : m_dl.EndCursor();
        return true;
    case kVkPrior:
    case kVkNext: {
        int32_t metrics[2] = {0, 0};
        m_dl._GetTM(metrics);
        const int32_t rows = std::max(1, m_rcDisplay.Height() / std::max(1, metrics[0]));
        return m_dl.CursorUpDown(key == kVkPrior ? -rows * count : rows * count, m_bShift);
    }
    case kVkDelete:
        return OnChar2DCG(127, repeat, flags);
    default:
        return false;
    }
}

bool CPelmar2dCGWnd::PelOnLButtonDown(uint32_t flags, Point32 point, void* dc, bool newlySelected)
{
    m_dl.NoteNoEdit();
    MyScreenToClient(point);
    if (!(flags & kMouseShift) || m_dl.InTemplate()) {
        const bool placed = m_dl._SetCaret(nullptr, point, false);
        if (placed)
            NoteCaretScroll();
        return placed;
    }
    e2d::CaretState& caret = m_dl.Caret();
    const bool hadAnchor = caret.hasAnchor;
    const uint16_t anchorRow = hadAnchor ? caret.anchorRow : caret.row;
    const int32_t anchorColumn = hadAnchor ? caret.anchorColumn : caret.column;
    m_dl._SetCaret(nullptr, point, false);
    if (m_dl.InTemplate())
        return true;
    caret.hasAnchor = true;
    caret.anchorRow = anchorRow;
    caret.anchorColumn = anchorColumn;
    return true;
}

bool CPelmar2dCGWnd::OnLButtonUp(uint32_t flags, Point32 point)
{
    return true;
}

bool CPelmar2dCGWnd::OnLButtonDblClk(uint32_t flags, Point32 point)
{
    MyScreenToClient(point);
    m_dl._SetCaret(nullptr, point, false);
    if (CLegacyRowBased* rb = m_dl.ActiveTemplate())
        return rb->OnLButtonDblClk(point);
    return m_dl.SelectWord();
}

bool CPelmar2dCGWnd::OnSetCursor(Point32 point) const
{
    MyScreenToClient(point);
    return m_rcDisplay.Contains(point.x, point.y);
}

int32_t CPelmar2dCGWnd::OnEditCopy()
{
    if (CLegacyRowBased* rb = m_dl.ActiveTemplate()) {
        if (!rb->HasSelection())
            return 0;
        m_strClipboard = rb->GetUnicodeText(true, 13);
        return 1;
    }
    if (!m_dl.TextSelected())
        return 0;
    m_strClipboard = m_dl.SelectedText();
    return m_strClipboard.isEmpty() ? 0 : 1;
}

// ---- rows and tabs -------------------------------------------------------------------------------

bool CPelmar2dCGWnd::MoveToTab(int32_t direction)
{
    const CMyElementRow* row = m_data.GetRow(m_dl.CurrentRow());
    if (!row || row->GetNumberOfTabs() == 0)
        return false;
    const int32_t caretX = m_dl._GetCaret().x - row->GetRowStartPos().x + row->IndentStart();
    int32_t target = -1;
    for (int32_t i = 0; i < row->GetNumberOfTabs(); ++i) {
        const int32_t x = row->GetTabXPos(i);
        if (direction > 0 && x > caretX) {
            target = i;
            break;
        }
        if (direction < 0 && x < caretX)
            target = i;
    }
    if (target < 0)
        return false;
    m_nSelectedTab = target;
    const Point32 point{row->GetRowStartPos().x - row->IndentStart() + row->GetTabXPos(target), row->Top()};
    return m_dl._SetCaret(nullptr, point, false);
}

bool CPelmar2dCGWnd::OnRowTab()
{
    return MoveToTab(1);
}

bool CPelmar2dCGWnd::OnReverseRowTab()
{
    return MoveToTab(-1);
}

int32_t CPelmar2dCGWnd::SelectRowTab(Point32 point, bool next)
{
    const CMyElementRow* row = m_data.GetRow(m_dl.CurrentRow());
    if (!row || row->GetNumberOfTabs() == 0) {
        m_nSelectedTab = -1;
        return 0;
    }
    if (next) {
        m_nSelectedTab = (std::max(m_nSelectedTab, -1) + 1) % row->GetNumberOfTabs();
        return m_nSelectedTab + 1;
    }
    const int32_t x = point.x - row->GetRowStartPos().x + row->IndentStart();
    int32_t best = 0;
    for (int32_t i = 1; i < row->GetNumberOfTabs(); ++i) {
        if (std::abs(row->GetTabXPos(i) - x) < std::abs(row->GetTabXPos(best) - x))
            best = i;
    }
    m_nSelectedTab = best;
    return best + 1;
}

int32_t CPelmar2dCGWnd::GetRowTab() const
{
    const CMyElementRow* row = m_data.GetRow(m_dl.CurrentRow());
    return row && m_nSelectedTab >= 0 && m_nSelectedTab < row->GetNumberOfTabs() ? m_nSelectedTab : -1;
}

CRowTab* CPelmar2dCGWnd::GetRowTabRecord()
{
    CMyElementRow* row = m_data.GetRow(m_dl.CurrentRow());
    return row ? row->GetTab(GetRowTab()) : nullptr;
}

bool CPelmar2dCGWnd::AlignOnRowTab(int32_t tab, CMyElementRow* row, int32_t flags)
{
    int32_t moved = -1;
    if (!m_dl.AlignOnRowTab(tab, row, flags, &moved))
        return false;
    if (!row || row->Key() == m_dl.CurrentRow())
        m_nSelectedTab = moved;
    return true;
}

bool CPelmar2dCGWnd::SetAlike(int32_t tab, int32_t row, int32_t value)
{
    if (tab < 0 || value < 0 || value > CMyElementRow::kMaxTabX)
        return false;
    bool changed = false;
    for (int32_t i = 0; i < m_data.GetRowCount(); ++i) {
        if (row >= 0 && i != row)
            continue;
        CMyElementRow* r = m_data.RowAt(i);
        CRowTab* record = r->GetTab(tab);
        if (!record || record->x == value)
            continue;
        record->x = value;
        r->SortTabs(tab);
        changed = true;
    }
    if (changed) {
        m_data.Touch();
        m_data.Layout();
    }
    return changed;
}

void CPelmar2dCGWnd::SetGlobalTabSpacing(int32_t spacing)
{
    m_data.SetTabSpacing(spacing);
    m_data.Touch();
    m_data.Layout();
}

bool CPelmar2dCGWnd::ScaleElements(const std::vector<CMyElementObj*>& elements, int32_t percent)
{
    bool changed = false;
    for (CMyElementObj* e : elements) {
        if (e->Kind() != e2d::kElementCharacter)
            continue;
        LOGFONTA font;
        EFFPAR effects;
        if (!m_data.GetFontEffect(e, &font, &effects))
            continue;
        effects.aspect = std::clamp(effects.aspect * (100.0 + percent) / 100.0, 0.05, 20.0);
        auto* c = static_cast<CMyCharObj*>(e);
        c->SetFontId(m_data.FontIdFor(font, effects));
        m_data.MeasureChar(*c);
        changed = true;
    }
    if (changed) {
        m_data.RecountFonts();
        m_data.Touch();
        m_data.Layout();
    }
    return changed;
}

bool CPelmar2dCGWnd::ScaleRow(int32_t percent)
{
    std::vector<CMyElementObj*> row;
    if (const CMyElementRow* r = m_data.GetRow(m_dl.CurrentRow()))
        r->ElementsOnRow(row, m_data.ElementList());
    m_dl.CreateUndoModel();
    const bool changed = ScaleElements(row, percent);
    if (changed)
        m_dl.BuildUndoEntry(percent < 0 ? 120 : 119);
    else
        m_dl.DestroyUndoModel();
    return changed;
}

bool CPelmar2dCGWnd::ScaleWord(bool after, int32_t percent)
{
    std::vector<CMyElementObj*> row;
    if (const CMyElementRow* r = m_data.GetRow(m_dl.CurrentRow()))
        r->ElementsOnRow(row, m_data.ElementList());
    auto isWord = [](const CMyElementObj* e) {
        return e->Kind() == e2d::kElementCharacter && !static_cast<const CMyCharObj*>(e)->IsSpace();
    };
    const int32_t column = m_dl.Caret().column;
    std::vector<CMyElementObj*> word;
    if (after) {
        int32_t i = column;
        while (i < static_cast<int32_t>(row.size()) && !isWord(row[static_cast<size_t>(i)]))
            ++i;
        while (i < static_cast<int32_t>(row.size()) && isWord(row[static_cast<size_t>(i)]))
            word.push_back(row[static_cast<size_t>(i++)]);
    } else {
        int32_t i = std::min(column, static_cast<int32_t>(row.size())) - 1;
        while (i >= 0 && !isWord(row[static_cast<size_t>(i)]))
            --i;
        while (i >= 0 && isWord(row[static_cast<size_t>(i)]))
            word.push_back(row[static_cast<size_t>(i--)]);
    }
    m_dl.CreateUndoModel();
    const bool changed = ScaleElements(word, percent);
    if (changed)
        m_dl.BuildUndoEntry(after ? 104 : 103);
    else
        m_dl.DestroyUndoModel();
    return changed;
}

// ---- templates -----------------------------------------------------------------------------------

bool CPelmar2dCGWnd::GetLegacyData(tagTemplate0* settings) const
{
    const CLegacyRowBased* rb = m_dl.ActiveTemplate();
    if (!settings || !rb)
        return false;
    rb->FillSettings(*settings);
    return true;
}

CLegacyRowBased* CPelmar2dCGWnd::NextLegacyFld()
{
    const int32_t regions = m_data.ElementList().GetNumberOfTextRegions();
    if (regions < 2)
        return nullptr;
    const int32_t current = m_dl.Caret().activeRegion;
    const int32_t next = current + 1 < regions ? current + 1 : 1;
    CLegacyRowBased* rb = m_data.ElementList().GetTextRegionPtr(next);
    m_dl.SetNextLegacyFld(rb);
    rb->HomeCursor();
    return rb;
}

int32_t CPelmar2dCGWnd::RenumberTemplate(int32_t first)
{
    int32_t number = first;
    for (int32_t r = 1; r < m_data.ElementList().GetNumberOfTextRegions(); ++r)
        m_data.ElementList().GetTextRegionPtr(r)->SetNumber(number++);
    m_data.Touch();
    return number;
}

bool CPelmar2dCGWnd::ConvertTemplatesToFreeForm(int32_t undoCode)
{
    const int32_t regions = m_data.ElementList().GetNumberOfTextRegions();
    if (regions < 2)
        return false;
    m_dl.CreateUndoModel();
    m_dl.InTemplate(false);
    std::vector<std::pair<QString, std::pair<LOGFONTA, EFFPAR>>> texts;
    std::vector<CMyElementObj*> elements;
    for (int32_t r = 1; r < regions; ++r) {
        CLegacy2DElement* e = m_data.ElementList().Get2DElementForTemplate(r);
        LOGFONTA font;
        EFFPAR effects;
        e->RowBased()->TextFont(font, effects);
        texts.push_back({e->RowBased()->GetUnicodeText(true, 13), {font, effects}});
        elements.push_back(e);
    }
    m_dl.DeleteAction(elements);
    const LOGFONTA keepFont = m_dl.CurrentFont();
    const EFFPAR keepEffects = m_dl.CurrentEffects();
    m_dl.CtrlEndCursor();
    for (const auto& [text, pair] : texts) {
        if (text.isEmpty())
            continue;
        m_dl.SetFont(pair.first);
        m_dl.SetEff(pair.second);
        if (m_dl.CaretPosition() > 0)
            m_dl.AddWideText(QStringLiteral("\r"));
        m_dl.AddWideText(text);
    }
    m_dl.SetFont(keepFont);
    m_dl.SetEff(keepEffects);
    m_dl.BuildUndoEntry(undoCode);
    return true;
}

bool CPelmar2dCGWnd::UpdateLegacy2D(CLegacyRowBased* rowBased, const tagTemplate0& settings, const QString* text)
{
    if (!rowBased || m_data.ElementList().RegionOf(rowBased) < 1)
        return false;
    m_dl.CreateUndoModel();
    const QString keep = rowBased->GetUnicodeText(true, 13);
    rowBased->ApplySettings(settings);
    if (!settings.placement.IsEmpty()) {
        CLegacy2DElement* e = rowBased->Element();
        e->SetOrigin(settings.placement.left - e->Offset().x, settings.placement.top - e->Offset().y);
        e->SetSize(settings.placement.Width(), settings.placement.Height());
    }
    rowBased->SetText(text ? *text : keep);
    m_data.Touch();
    m_data.Layout();
    m_dl.BuildUndoEntry(1420);
    return true;
}

bool CPelmar2dCGWnd::SetUpAutoFollow(CLegacyRowBased* rowBased)
{
    return rowBased && m_data.ElementList().RegionOf(rowBased) > 1 && (rowBased->FollowFlags() & 1);
}

bool CPelmar2dCGWnd::CheckAutoFollow(CLegacyRowBased* rowBased)
{
    if (!rowBased || m_data.ElementList().RegionOf(rowBased) < 1)
        return false;
    m_data.ApplyAutoFollow();
    return true;
}

bool CPelmar2dCGWnd::SetAutoFollowSpacing(CLegacyRowBased* rowBased, bool on, bool keepSpacing)
{
    const int32_t region = rowBased ? m_data.ElementList().RegionOf(rowBased) : -1;
    if (region < 2)
        return false;
    if (!on) {
        rowBased->SetFollow(rowBased->FollowFlags() & ~1, rowBased->FollowSpacing());
        return true;
    }
    int32_t spacing = rowBased->FollowSpacing();
    if (!keepSpacing) {
        const Rect32 previous = m_data.ElementList().GetTextRegionPtr(region - 1)->BoundingBox();
        if (!previous.IsEmpty())
            spacing = rowBased->Element()->GetX() - previous.right;
    }
    rowBased->SetFollow(rowBased->FollowFlags() | 1, spacing);
    m_data.Touch();
    return true;
}

bool CPelmar2dCGWnd::SelectTemplateFieldOpenGL(int32_t field)
{
    CLegacyRowBased* rb = m_data.ElementList().GetTextRegionPtr(field);
    if (!rb)
        return false;
    m_wSelectedField = static_cast<uint16_t>(field);
    return m_dl.SetNextLegacyFld(rb);
}

bool CPelmar2dCGWnd::SelectRowHandleOpenGL(Point32 point, int32_t handle)
{
    if (handle < 0 || handle >= m_data.GetRowCount()) {
        m_nRowHandle = -1;
        return handle < 0;
    }
    m_nRowHandle = handle;
    return true;
}

// ---- background --------------------------------------------------------------------------------

void CPelmar2dCGWnd::SetBackground(CPrimitive* background, int32_t type)
{
    m_pBkgObject = background;
    m_nBkgObjectType = (type == 2 || type == 3) ? type : 2;
    m_nBackgroundMode = background ? m_nBkgObjectType : (m_pBkgImage ? 4 : 0);
}

void CPelmar2dCGWnd::SetBKG(CPrimitive* image)
{
    m_pBkgImage = image;
    if (image)
        m_nBackgroundMode = 4;
    else if (m_nBackgroundMode == 4)
        m_nBackgroundMode = m_pBkgObject ? m_nBkgObjectType : 0;
}

CPrimitive* CPelmar2dCGWnd::GetActiveTemplateBKG() const
{
    const CLegacyRowBased* rb = m_dl.ActiveTemplate();
    return rb ? rb->GetActiveTemplateBKG() : nullptr;
}

void CPelmar2dCGWnd::DeleteEmbedded(bool alsoElements)
{
    if (alsoElements) {
        std::vector<CMyElementObj*> embedded;
        for (const auto& e : m_data.ElementList().Elements()) {
            if (e->IsImage())
                embedded.push_back(e.get());
        }
        m_dl.DeleteAction(embedded);
    }
    m_data.EmbeddedMap().RemoveAll();
    m_data.Touch();
}

// ---- drawing -----------------------------------------------------------------------------------

Rect32 CPelmar2dCGWnd::DisplayCaret()
{
    if (!m_bCaretEnabled)
        return {};
    const Point32 caret = m_dl._GetCaret();
    return {caret.x, caret.y, caret.x + 1, caret.y + std::max(1, m_dl.CaretHeight())};
}

Rect32 CPelmar2dCGWnd::ClientRectToView(const Rect32& rect) const
{
    if (rect.IsEmpty())
        return rect;
    Point32 topLeft{rect.left, rect.top};
    Point32 bottomRight{rect.right, rect.bottom};
    MyClientToScreen(topLeft);
    MyClientToScreen(bottomRight);
    // A caret stays at least one pixel wide and high however far the view shrinks.
    return {topLeft.x, topLeft.y, std::max(bottomRight.x, topLeft.x + 1), std::max(bottomRight.y, topLeft.y + 1)};
}

void CPelmar2dCGWnd::PelPaintGL(CGL* gl)
{
    if (!gl)
        gl = GL(-1);
    if (!gl)
        return;
    gl->PushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_SCISSOR_BIT);
    gl->Disable(GL_TEXTURE_2D, nullptr);
    gl->Enable(GL_BLEND, nullptr);
    // Inside the window's box, as its text is: what lies past its edge is
    // neither shown nor marked.
    if (m_anScissor[2] > 0 && m_anScissor[3] > 0) {
        gl->Scissor(m_anScissor[0], m_anScissor[1], m_anScissor[2], m_anScissor[3]);
        gl->Enable(GL_SCISSOR_TEST, nullptr);
    }
    const std::vector<CMyElementObj*> selected = m_dl.SelectedElements();
    if (!selected.empty()) {
        gl->Color4f(0.2f, 0.4f, 1.0f, 0.35f);
        gl->Begin(GL_QUADS);
        for (const CMyElementObj* e : selected) {
            const Rect32 rc = ClientRectToView(e->GetRect());
            gl->Vertex2i(rc.left, rc.top);
            gl->Vertex2i(rc.left, rc.bottom);
            gl->Vertex2i(rc.right, rc.bottom);
            gl->Vertex2i(rc.right, rc.top);
        }
        gl->End();
    }
    const Rect32 caret = ClientRectToView(DisplayCaret());
    if (!caret.IsEmpty()) {
        gl->Color4f(1.0f, 1.0f, 1.0f, 1.0f);
        gl->Begin(GL_LINES);
        gl->Vertex2i(caret.left, caret.top);
        gl->Vertex2i(caret.left, caret.bottom);
        gl->End();
    }
    gl->PopAttrib();
}

void CPelmar2dCGWnd::DrawResult(int32_t flags)
{
    m_data.Layout();
    m_data.Publish();
}
