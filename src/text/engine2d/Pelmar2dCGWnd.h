#pragma once

// CPelmar2dCGWnd: one engine window, held by value in a text window. It owns
// the window's content and display data (CMyDisplayData) and its display-list
// object (CPelmar2dCGDLObject), and adds what the window as a whole has: its
// kind, display and DIO rectangles, scroll positions and extents, zoom and
// origin in the view, the current font and effects (its default font record),
// the background (mode 0 none, 2 and 3 a background object, 4 an image; the
// objects are the program's), the bitmap fonts in use, keyboard and mouse
// input, row, tab and template commands, the caret and selection drawing, and
// its own record (Serialize; docs/formats/text-engine.md).
//
// Library-wide switches live here as atomics: undo off, right-to-left entry,
// external input method, word wrap, row-shift lock, the scaling increment and
// the cursor shape.
//
// Threads: the window is edited by one thread at a time; drawing threads read
// only the display data (GetDisplayData) and template hand-overs.

#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/effectparams/EFFPAR.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/templates/tagTemplate0.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class BitmapFontRecord;
class CArchive;
class CGL;
class CGlyphFontCache;
class CPrimitive;
class CWindow2D;

class CPelmar2dCGWnd
{
public:
    static constexpr uint32_t kMagic = 0x4432564F;   // "OV2D" in file order
    // The record's version: the lowest that holds the content (1, or 2 when
    // a row's tab stops carry more than their x); 1 and 2 are read.
    static constexpr uint32_t kRecordVersion = 2;

    static std::atomic<int32_t> M_bDisableUndo;
    static std::atomic<bool> M_bRightToLeft;
    static std::atomic<bool> M_bUsingExternalIME;
    static std::atomic<bool>& m_bUsingExternalIME;   // the same switch
    static std::atomic<bool> M_bWordWrap;
    static std::atomic<bool> M_bRowShiftLock;
    static std::atomic<int32_t> M_iScaleIncrement;   // percent per squeeze or expand step
    static std::atomic<int32_t> m_CursorType;
    // Pixels a row moves per shift and per super shift.
    static constexpr int32_t SHIFT_INCR = 1;
    static constexpr int32_t SUPER_SHIFT_INCR = 10;

    explicit CPelmar2dCGWnd(CGlyphFontCache* cache = nullptr);
    virtual ~CPelmar2dCGWnd();
    CPelmar2dCGWnd(const CPelmar2dCGWnd&) = delete;
    CPelmar2dCGWnd& operator=(const CPelmar2dCGWnd&) = delete;

    CMyDisplayData& DisplayData() { return m_data; }
    const CMyDisplayData& DisplayData() const { return m_data; }
    CPelmar2dCGDLObject& DLObject() { return m_dl; }
    // The display data for drawing threads.
    std::shared_ptr<const CDioTlsData> GetDisplayData() const { return m_data.GetTlsData(); }
    // Makes display data of the present content and hands it over.
    void PublishDisplayData() { m_data.Publish(); }

    // The text window this engine window belongs to (not owned).
    CWindow2D* Owner() const { return m_pOwner; }
    void SetOwner(CWindow2D* owner) { m_pOwner = owner; }
    int32_t Kind() const { return m_nKind; }
    void SetKind(int32_t kind) { m_nKind = kind; }
    uint16_t ChangeCount() const { return m_wChangeCount; }
    void SetChangeCount(uint16_t count) { m_wChangeCount = count; }

    // The record: magic, version, window block, content. A record without
    // the magic (another engine's bytes) or of another version is refused
    // with badSchema; a short one with endOfFile. Nothing changes then.
    virtual void Serialize(CArchive& ar);

    // ---- fonts
    // The current font and effects: what text typed next gets (and, with text
    // selected, what the selection takes); empty rows take their height from
    // it. SetFontEffectData does both.
    void SetFontData(const LOGFONTA& font);
    void SetEffectData(const EFFPAR& effects);
    void SetFontEffectData(const LOGFONTA& font, const EFFPAR& effects);
    const LOGFONTA& DefaultFont() const { return m_defaultFont; }
    const EFFPAR& DefaultEffects() const { return m_defaultEffects; }
    EFFPAR& DefaultEffects() { return m_defaultEffects; }
    // Gives every character and template the current font and effects.
    void SetAllTextWithDefaultColorFont();
    // Gives the window's text the font and effects of `field` (one of its
    // templates): the text outside the templates and the field's own text.
    // The other templates keep their fonts and the current font stays. One
    // undo entry; false (nothing changed) when `field` is not the window's.
    bool SetAllTextWithFieldColorFont(CLegacyRowBased* field);
    std::vector<std::shared_ptr<BitmapFontRecord>>& BitmapFonts() { return m_bitmapFonts; }

    // ---- geometry
    void Resize(const orvia::engine2d::Rect32& rect);
    const orvia::engine2d::Rect32& DisplayRect() const { return m_rcDisplay; }
    void SetDIOWndRect(const orvia::engine2d::Rect32& rect) { m_rcDIO = rect; }
    const orvia::engine2d::Rect32& DIOWndRect() const { return m_rcDIO; }
    // View scale and origin: view = origin + (client - scroll) * scale.
    void SetViewTransform(double scaleX, double scaleY, orvia::engine2d::Point32 origin);
    double ScaleX() const { return m_dScaleX; }
    double ScaleY() const { return m_dScaleY; }
    double InverseScaleX() const { return 1.0 / m_dScaleX; }
    double InverseScaleY() const { return 1.0 / m_dScaleY; }
    void MyClientToScreen(orvia::engine2d::Point32& point) const;
    void MyScreenToClient(orvia::engine2d::Point32& point) const;
    void SetScrollPositions(int32_t horizontal, int32_t vertical);
    int32_t HScroll() const { return m_nHScroll; }
    int32_t VScroll() const { return m_nVScroll; }
    void SetExtents(int32_t horizontal, int32_t vertical) { m_nHExtent = horizontal; m_nVExtent = vertical; }
    int32_t HExtent() const { return m_nHExtent; }
    int32_t VExtent() const { return m_nVExtent; }
    // Scroll moves asked for but not applied yet (client pixels, x and y):
    // the editing view takes them (with the horizontal one's sign turned for
    // a right-to-left crawl) when it next places its scroll bars. The window
    // asks for them itself whenever the caret of a crawl (kind 1) or roll
    // (kind 2) leaves the visible part of the display rectangle: a caret
    // move, typing past the edge, a click (NoteCaretScroll).
    void AddPendingScroll(int32_t horizontal, int32_t vertical);
    orvia::engine2d::Point32 PendingScroll() const { return m_ptPendingScroll; }
    void ClearPendingScroll() { m_ptPendingScroll = {}; }
    // Scrolls a roll so that the caret's row is visible; a crawl likewise horizontally.
    bool AdjustRollScrollPosition();
    bool AdjustCrawlScrollPosition();

    // ---- the window in its view
    // Makes the window a child window of `parent` (the editing view; not
    // owned, not used here) with the client rectangle and the child id.
    void Create(const void* parent, const orvia::engine2d::Rect32& rect, int32_t id);
    bool IsCreated() const { return m_bCreated; }
    int32_t ChildId() const { return m_nChildId; }
    const void* ParentWnd() const { return m_pParentWnd; }
    const void* NotifyWnd() const { return m_pNotifyWnd; }
    const void* OwnerWnd() const { return m_pOwnerWnd; }
    const orvia::engine2d::Rect32& ClientRect() const { return m_rcClient; }
    // The window's mode word (2 once the editing view made it).
    int32_t ModeWord() const { return m_nModeWord; }
    void SetModeWord(int32_t mode) { m_nModeWord = mode; }
    // The selection mode while the editing view has the focus (0: none).
    int32_t SelectionMode() const { return m_nSelectionMode; }
    void SetSelectionMode(int32_t mode) { m_nSelectionMode = mode; }

    // ---- keyboard and mouse
    void SetKeyState(bool shift, bool control) { m_bShift = shift; m_bControl = control; }
    // Insert (true) or overwrite (false) typing.
    void SetInsOvr(bool insert) { m_dl.SetOverwrite(!insert); }
    // Types a character `repeat` times; false when nothing happened. A
    // character beyond U+FFFF comes as its two UTF-16 units, one call each;
    // lone surrogates, controls other than 8, 9, 10, 13 and 127, and the
    // noncharacters U+FFFE and U+FFFF type nothing.
    char32_t TakeTypedCode(uint32_t code);
    bool OnChar2DCG(uint32_t code, uint32_t repeat = 1, uint32_t flags = 0);
    // Virtual keys: arrows (with Shift extending the selection; with the
    // row-shift lock the caret's row moves instead), Home and End (with Ctrl:
    // of the text), Page Up and Down, Delete. False for other keys.
    bool OnKeyDown(uint32_t key, uint32_t repeat = 1, uint32_t flags = 0);
    // A press at a view point places the caret (Shift, flag 0x4, extends the
    // selection; a template is entered). `dc` is not used.
    bool PelOnLButtonDown(uint32_t flags, orvia::engine2d::Point32 point, void* dc = nullptr, bool newlySelected = false);
    bool OnLButtonUp(uint32_t flags, orvia::engine2d::Point32 point);
    bool OnLButtonDblClk(uint32_t flags, orvia::engine2d::Point32 point);
    // Whether the window shows its text cursor at the view point.
    bool OnSetCursor(orvia::engine2d::Point32 point) const;
    // Copies the selected text (ClipboardText); 1 when text was copied, 0 otherwise.
    int32_t OnEditCopy();
    const QString& ClipboardText() const { return m_strClipboard; }

    // ---- rows and tabs
    bool OnEditInsertRow() { return m_dl.InsertRow(); }
    bool OnEditDeleteRow() { return m_dl.DeleteRow(); }
    bool InsertTabKey() { return m_dl.HandleChar(U'\t'); }
    bool InsertRowTab() { return m_dl.InsertRowTab(); }
    // Moves the caret to the next (previous) tab stop of its row.
    bool OnRowTab();
    bool OnReverseRowTab();
    // Selects the tab of the caret's row nearest to a client x (or the next
    // one); returns its number (index + 1), 0 without tabs, so that callers
    // that open the row's properties for a result below 1 do so only when
    // there is no tab.
    int32_t SelectRowTab(orvia::engine2d::Point32 point, bool next);
    // The index of the selected tab of the caret's row, -1 none.
    int32_t GetRowTab() const;
    // The selected tab's record (the row-tab dialog edits it in place;
    // AlignOnRowTab then applies it), null without a selected tab.
    CRowTab* GetRowTabRecord();
    // Aligns the caret's row (or `row`) on its tab `tab` after the record was
    // edited; the selection follows the tab to its new place.
    bool AlignOnRowTab(int32_t tab, CMyElementRow* row = nullptr, int32_t flags = 1);
    // Sets tab `tab` of row `row` (every row for -1) to x `value`, keeping
    // the rest of each tab's record.
    bool SetAlike(int32_t tab, int32_t row, int32_t value);
    void SetGlobalTabSpacing(int32_t spacing);
    // Narrows or widens the caret's row, or the word before (Left) or after
    // (Right) the caret, by the scaling increment.
    // The caret's row moves: left and right by its start indent, up and down
    // past its neighbours.
    bool OnShiftRowLeft() { return m_dl.RowShift(37, SHIFT_INCR); }
    bool OnShiftRowRight() { return m_dl.RowShift(39, SHIFT_INCR); }
    bool OnShiftRowUp() { return m_dl.RowShift(38, 1); }
    bool OnShiftRowDown() { return m_dl.RowShift(40, 1); }
    bool OnSuperShiftRowLeft() { return m_dl.RowShift(37, SUPER_SHIFT_INCR); }
    bool OnSuperShiftRowRight() { return m_dl.RowShift(39, SUPER_SHIFT_INCR); }
    bool OnSuperShiftRowUp() { return m_dl.RowShift(38, 1); }
    bool OnSuperShiftRowDown() { return m_dl.RowShift(40, 1); }
    bool SqueezeRow() { return ScaleRow(-M_iScaleIncrement.load()); }
    bool ExpandRow() { return ScaleRow(M_iScaleIncrement.load()); }
    bool SqueezeWordLeft() { return ScaleWord(false, -M_iScaleIncrement.load()); }
    bool SqueezeWordRight() { return ScaleWord(true, -M_iScaleIncrement.load()); }

    // ---- templates
    CLegacyRowBased* GetLegacyPtr() const { return m_dl.ActiveTemplate(); }
    bool GetLegacyData(tagTemplate0* settings) const;
    // Makes the template after the active one (the first after the last) active.
    CLegacyRowBased* NextLegacyFld();
    // Numbers the templates from `first` on in region order; returns the next free number.
    int32_t RenumberTemplate(int32_t first);
    // Turns every template's text into free rows after the free text and
    // removes the templates, as one undo record of `undoCode` (the caller's
    // command id).
    bool ConvertTemplatesToFreeForm(int32_t undoCode);
    // Applies settings to a template (its placement when not empty, its
    // text when given).
    bool UpdateLegacy2D(CLegacyRowBased* rowBased, const tagTemplate0& settings, const QString* text = nullptr);
    // Auto-follow: the template is placed after the template before it.
    bool SetUpAutoFollow(CLegacyRowBased* rowBased);
    bool CheckAutoFollow(CLegacyRowBased* rowBased);
    // Takes the present gap to the template before as the spacing (with
    // `on`), or switches following off.
    bool SetAutoFollowSpacing(CLegacyRowBased* rowBased, bool on, bool keepSpacing);
    bool SelectTemplateFieldOpenGL(int32_t field);
    bool SelectRowHandleOpenGL(orvia::engine2d::Point32 point, int32_t handle);
    int32_t SelectedRowHandle() const { return m_nRowHandle; }
    // Tab-move mode: while on, a dragged tab takes the tabs right of it along.
    bool TabMoveMode() const { return m_bTabMoveMode; }
    void SetTabMoveMode(bool on) { m_bTabMoveMode = on; }
    // The view y of the bottom of the lowest row (the display rectangle's
    // top without rows).
    int32_t LowestLinePosition() const;
    uint16_t SelectedField() const { return m_wSelectedField; }
    void SetSelectedField(uint16_t field) { m_wSelectedField = field; }

    // ---- background: an image (SetBKG) shows over a background object;
    // without either the mode is 0.
    void SetBackground(CPrimitive* background, int32_t type);
    void SetBKG(CPrimitive* image);
    int32_t BackgroundMode() const { return m_nBackgroundMode; }
    CPrimitive* BackgroundObject() const { return m_pBkgObject; }
    CPrimitive* BackgroundImage() const { return m_pBkgImage; }
    CPrimitive* GetActiveTemplateBKG() const;

    // ---- template colours: the two colour words of the template the caret
    // was last synchronised with (face and edge colour), for the colour
    // controls; not stored.
    uint32_t TemplateColorWord(int32_t index) const { return m_adwTemplateColor[index == 0 ? 0 : 1]; }
    void SetTemplateColorWords(uint32_t face, uint32_t edge)
    {
        m_adwTemplateColor[0] = face;
        m_adwTemplateColor[1] = edge;
    }

    // ---- selection, undo, embedded objects
    bool TextSelected() const { return m_dl.TextSelected(); }
    void SelectAllChar() { m_dl.SelAll(); }
    void CreateUndoModel() { m_dl.CreateUndoModel(); }
    void DestroyUndoModel() { m_dl.DestroyUndoModel(); }
    bool BuildUndoEntry(int32_t code) { return m_dl.BuildUndoEntry(code); }
    // Empties the embedded-object map (the program's primitives are not
    // touched); with `alsoElements` the embedded elements go too.
    void DeleteEmbedded(bool alsoElements);

    // ---- drawing
    // The caret's rectangle in client pixels (empty when the caret is off).
    orvia::engine2d::Rect32 DisplayCaret();
    bool CaretEnabled() const { return m_bCaretEnabled; }
    void SetCaretEnabled(bool on) { m_bCaretEnabled = on; }
    // Draws the selection (translucent boxes) and the caret (a line) in the
    // view's pixels (the engine's client pixels through the view transform)
    // with the GL interface (the thread's own when null).
    void PelPaintGL(CGL* gl = nullptr);
    // An engine client rectangle in the view's pixels (empty stays empty).
    orvia::engine2d::Rect32 ClientRectToView(const orvia::engine2d::Rect32& rect) const;
    // Lays the content out again and hands the display data over.
    void DrawResult(int32_t flags = 0);
    // Reads a pop-on file (CPoponFile: a compound storage file with the
    // page's text and look) into the free text: the text replaces the free
    // text (templates stay) in the file's font and effects (the current ones
    // where the file has none), with its justification and leading, as one
    // undo record. A file that cannot be read, or whose text does not fit the
    // window, changes nothing: false, the reason in PoponError() and in the
    // log ("Main"). `path` is UTF-8.
    bool ReadPoponFile(const char* path);
    // The same from the file's bytes.
    bool ReadPoponData(std::span<const uint8_t> bytes);
    const std::string& PoponError() const { return m_strPoponError; }

    // Fields the text window reads and writes.
    bool m_bRotated = false;
    bool m_bContentChanged = false;
    // The first half of a character typed as two UTF-16 units (0: none).
    char16_t m_wPendingHighSurrogate = 0;
    int32_t m_nStatus = 0;
    int32_t m_anScissor[4] = {0, 0, 0, 0};

private:
    // Asks for the scroll move that brings the caret of a crawl or roll back
    // into view (nothing when it is visible or for other kinds).
    void NoteCaretScroll();
    // Gives the text outside the templates and either `onlyField` or, when
    // null, every template the pair (inside the caller's undo record).
    void ResetTextFont(const LOGFONTA& font, const EFFPAR& effects, CLegacyRowBased* onlyField);
    bool HandleKeyDown(uint32_t key, uint32_t repeat, uint32_t flags);
    bool ScaleRow(int32_t percent);
    bool ScaleWord(bool after, int32_t percent);
    bool ScaleElements(const std::vector<CMyElementObj*>& elements, int32_t percent);
    bool MoveToTab(int32_t direction);
    void StoreWindowBlock(CArchive& ar) const;
    bool ApplyPopon(const class CPoponFile& popon);

    CMyDisplayData m_data;
    CPelmar2dCGDLObject m_dl;
    CWindow2D* m_pOwner = nullptr;
    int32_t m_nKind = 0;
    uint16_t m_wChangeCount = 0;
    LOGFONTA m_defaultFont;
    EFFPAR m_defaultEffects;
    std::vector<std::shared_ptr<BitmapFontRecord>> m_bitmapFonts;

    orvia::engine2d::Rect32 m_rcDisplay{0, 0, 200, 100};
    orvia::engine2d::Rect32 m_rcDIO{0, 0, 200, 100};
    double m_dScaleX = 1.0;
    double m_dScaleY = 1.0;
    orvia::engine2d::Point32 m_ptOrigin;
    int32_t m_nHScroll = 0;
    int32_t m_nVScroll = 0;
    int32_t m_nHExtent = 0;
    int32_t m_nVExtent = 0;
    orvia::engine2d::Point32 m_ptPendingScroll;
    const void* m_pParentWnd = nullptr;   // not owned
    const void* m_pNotifyWnd = nullptr;   // not owned
    const void* m_pOwnerWnd = nullptr;    // not owned
    int32_t m_nChildId = 0;
    orvia::engine2d::Rect32 m_rcClient;
    bool m_bCreated = false;
    int32_t m_nModeWord = 0;
    int32_t m_nSelectionMode = 0;

    int32_t m_nBackgroundMode = 0;
    CPrimitive* m_pBkgObject = nullptr;
    int32_t m_nBkgObjectType = 2;   // 2 solid or 3 ramp: the mode the object gives
    CPrimitive* m_pBkgImage = nullptr;
    uint32_t m_adwTemplateColor[2] = {0, 0};

    bool m_bShift = false;
    bool m_bControl = false;
    bool m_bCaretEnabled = true;
    int32_t m_nSelectedTab = -1;
    int32_t m_nRowHandle = -1;
    bool m_bTabMoveMode = false;
    uint16_t m_wSelectedField = 0;
    QString m_strClipboard;
    std::string m_strPoponError;
};
