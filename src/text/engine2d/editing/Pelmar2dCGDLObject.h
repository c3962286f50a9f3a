#pragma once

// CPelmar2dCGDLObject: the display-list object of an engine window: every
// editing operation on its content. It types and inserts text (free text and
// the template being edited), embedded objects and templates; moves the caret
// and the selection; deletes; edits rows (order, priorities, justification,
// indents); aligns templates; finds and replaces; keeps the font and effects
// of text typed next; and keeps the engine's undo records and memory marks.
//
// The free text is edited through a caret of (row key, column). In template
// mode (an active template) typing and caret moves go to that template.
// Positions of find and replace count the free text's elements in list order.
//
// Undo: every operation that changes the content and is not nested in
// another is recorded as one undo record (unless undo is switched off for the
// library, CPelmar2dCGWnd::M_bDisableUndo, or a compound record is open,
// CreateUndoModel); EntryAddedToUndoList says whether the last operation added
// one. Undo and redo, like ClearMem, replace the element objects: pointers to
// elements, rows and templates taken before them are no longer valid, and
// the elements' scene nodes are not kept (the text window makes them again).
//
// One thread at a time (the window's editing thread); nothing is locked.

#include "text/engine2d/editing/CaretState.h"
#include "text/engine2d/editing/EngineUndoList.h"
#include "text/engine2d/editing/VaranoxRecord.h"
#include "text/engine2d/templates/tagTemplate0.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class CLegacy2DElement;
class CLegacyRowBased;
class CMyCharObj;
class CMyDisplayData;
class CMyElementObj;
class CMyElementRow;
class CPrimitive;

class CPelmar2dCGDLObject
{
public:
    // Results of ReplaceString.
    enum ReplaceResult : int32_t { kNothingReplaced = 0, kReplacedNextSelected = 1, kReplacedNoMore = 4 };

    explicit CPelmar2dCGDLObject(CMyDisplayData& data);
    ~CPelmar2dCGDLObject();
    CPelmar2dCGDLObject(const CPelmar2dCGDLObject&) = delete;
    CPelmar2dCGDLObject& operator=(const CPelmar2dCGDLObject&) = delete;

    CMyDisplayData& DisplayData() { return m_data; }
    const orvia::engine2d::CaretState& Caret() const { return m_caret; }
    orvia::engine2d::CaretState& Caret() { return m_caret; }

    // ---- font and effects of typed text
    void SetFont(const LOGFONTA& font);
    void SetEff(const EFFPAR& effects);
    const LOGFONTA& CurrentFont() const { return m_caret.font; }
    const EFFPAR& CurrentEffects() const { return m_caret.effects; }
    // Takes the font and effects of the character before the caret (in a
    // template: the template's text font); false when there is none.
    bool PickupColorFontProperties();
    // Gives the selection (in template mode: the active template) the current
    // font and effects; the changed area goes to *update.
    bool SetColorFontProperties(orvia::engine2d::Rect32* update = nullptr);
    // Gives every character whose effects carry the identity (GUID) of
    // `effects` the pair (font, effects); returns how many changed.
    int32_t ReplaceFontByGUID(const EFFPAR& effects, const LOGFONTA& font);

    // ---- text
    // Inserts text at the caret (CR, LF or CR LF open a new row). With `row`,
    // the caret first goes to the end of that row. 0, or -1 when the text
    // could not go in completely (row or element limits).
    int32_t AddWideText(const QString& text, CMyElementRow* row = nullptr);
    // Windows-1252 text.
    int32_t AddText(const char* text, CMyElementRow* row = nullptr);
    // Replaces the free text (templates stay). The text starts in
    // `baselineRow` when given (that row keeps its key and settings), else in
    // the first row.
    int32_t SetWideText(const QString& text, CMyElementRow* baselineRow = nullptr);
    // Edits made while a scope lives make no undo steps: text that follows a
    // value rather than the user (a clock's time, replaced while it plays).
    class UnrecordedScope
    {
    public:
        explicit UnrecordedScope(CPelmar2dCGDLObject& object) : m_object(object) { ++m_object.m_nUnrecordedDepth; }
        ~UnrecordedScope() { --m_object.m_nUnrecordedDepth; }
        UnrecordedScope(const UnrecordedScope&) = delete;
        UnrecordedScope& operator=(const UnrecordedScope&) = delete;

    private:
        CPelmar2dCGDLObject& m_object;
    };
    int32_t SetText(const char* text, CMyElementRow* baselineRow = nullptr);
    // Types one character: 8 backspace, 127 delete, 13 and 10 a new row
    // (outside templates two undo records: the row, then the text after the
    // caret moving onto it), others are inserted (over the character at the
    // caret in overwrite mode); a selection is replaced.
    bool HandleChar(char32_t code);
    void SetOverwrite(bool on) { m_caret.overwrite = on; }
    bool Overwrite() const { return m_caret.overwrite; }
    // An embedded object of the program's at the caret: a new key in the
    // embedded-object map (kind 1 image, 9 flipbook, 10 movie) and an element
    // of the given pixel size. Returns the key, 0xFFFF when refused.
    uint16_t AddBmp(int32_t kind, CPrimitive* object, int32_t width, int32_t height, int32_t flags = 0);
    // A template with the settings (placed at the caret when the settings'
    // placement is empty), its text from `text` or the settings; it becomes
    // the active template. Null without settings.
    CLegacy2DElement* AddLegacy2D(const tagTemplate0* settings, const QString* text = nullptr,
                                  void* reserved = nullptr);

    // An entry of the legacy character translation library (CVaranoxRecord):
    // the record's format becomes the format of text typed next, the caret
    // moves as the record asks (to its x on the row, onto a new row), the
    // record's layout values go to the caret's row, and then `argument`, a
    // character code (0: none; 8, 13 and 127 as HandleChar), is typed. One
    // undo record; true when anything changed. The record is copied
    // (LastVaranox); its marker tells whether a new row was opened.
    bool AddVaranox(uint32_t argument, const CVaranoxRecord* record);
    const CVaranoxRecord& LastVaranox() const { return m_lastVaranox; }

    // ---- caret
    void HomeCursor();
    void EndCursor();
    void CtrlHomeCursor();
    void CtrlEndCursor();
    bool CursorLeftRight(int32_t amount, bool extend = false);
    bool CursorUpDown(int32_t amount, bool extend = false);
    // Puts the caret before the position-th element of the free text.
    bool MoveCaretPos(int32_t position);
    int32_t CaretPosition() const;
    // The caret's top left in client pixels (also into *out).
    orvia::engine2d::Point32 _GetCaret(orvia::engine2d::Point32* out = nullptr) const;
    int32_t CaretHeight() const;
    // Puts the caret before `element` (after it with `after`), or, without an
    // element, at the client point; a template element is entered.
    bool _SetCaret(CMyElementObj* element, orvia::engine2d::Point32 point, bool after = false);
    uint16_t CurrentRow() const { return m_caret.row; }
    // The element just typed (before the caret; in template mode the
    // template's element), the one before it, and the one text goes in front of.
    CMyElementObj* CurrentElement() const;
    CMyElementObj* PreviousElement() const;
    CMyElementObj* InsertionElement() const;

    // ---- selection
    void SelAll();
    bool SelectWord();
    // The caret to the start of the next word (forward) or of the word
    // before it, across rows (a row's end parts words); the selection is
    // dropped. False when the caret stands where it stood (Pelmar2dCGDLObjectWords.cpp).
    bool MoveCaretByWord(bool forward);
    bool SelectRow();
    void ClearSelection();
    bool TextSelected() const;
    std::vector<CMyElementObj*> SelectedElements() const;
    QString SelectedText() const;
    // Deletes the selection; false when there was none.
    bool DeleteSel(bool record = true);
    // Deletes the selection, else the element before the caret.
    bool DeleteObj();
    // Deletes the listed elements.
    bool DeleteAction(const std::vector<CMyElementObj*>& elements, bool record = true);
    // Takes one element out (an embedded one releases its map entry unless
    // `releaseEmbedded` is false); an element whose scene node still exists
    // waits in the display data's deferred list.
    bool DeleteElement(CMyElementObj* element, bool releaseEmbedded = true, bool record = true);
    bool DeleteToEndOfRow();

    // ---- rows
    int32_t GetNumberOfRows() const;
    // Elements (not deleted) on the row with that key.
    int32_t RowCount(int16_t line) const;
    // Puts the elements back in row order and lays them out.
    void BuildRowIndexes();
    int32_t GetAllRowIdx(std::vector<uint16_t>& keys) const;
    // Row keys from the top of the window down.
    int32_t GetScanlineSortedRowList(std::vector<uint16_t>& keys, bool visibleOnly = false) const;
    // Swaps the caret's row with the one above (-1) or below (1).
    bool SwapRows(int32_t direction);
    // Swaps the caret row's priorities with the neighbour's.
    bool SwapRowPriorities(int32_t direction);
    bool RowJustify(CMyElementRow* row);
    // Sets the justification of every row and of new rows (flag 0), or of the caret's row (flag 1).
    bool RowJustifyEx(int32_t justification, int32_t flag);
    // Sets the justification of every present row once.
    bool RowJustifyOneShot(int32_t justification);
    bool CheckRowJustify(CMyElementRow* row, int32_t flag);
    // The first element of the row whose right edge lies beyond x, or null.
    CMyElementObj* FindNextRowCharacter(uint16_t row, int32_t x) const;
    // Left and right (key codes 37, 39) move the caret row's start indent by
    // `count` pixels; up and down (38, 40) swap it with its neighbours.
    bool RowShift(int32_t keyCode, int32_t count);
    // A new empty row before the caret's row; the caret goes there.
    bool InsertRow();
    // Deletes the caret's row with its elements (the last row is only emptied).
    bool DeleteRow();
    // Adds a tab stop to the caret's row at the caret.
    bool InsertRowTab();
    // Applies tab `tab` of `row` (the caret's row when null) after its record
    // was edited (x, justification): the stops are put in range and order
    // again and, with `flags` bit 0, the text is laid out anew on them. The
    // tab's new index goes to *newIndex. False for a row or tab that is not
    // there.
    bool AlignOnRowTab(int32_t tab, CMyElementRow* row, int32_t flags = 1, int32_t* newIndex = nullptr);

    // ---- templates
    bool InTemplate() const { return m_caret.activeRegion > 0; }
    // Enters the template at the caret (or the last one edited), or leaves template mode.
    bool InTemplate(bool on);
    CLegacyRowBased* ActiveTemplate() const;
    bool SetNextLegacyFld(CLegacyRowBased* rowBased);
    bool SelectTemplate(CLegacyRowBased* rowBased, bool add);
    bool IsTemplatesSelected() const { return !m_selectedTemplates.empty(); }
    const std::vector<CLegacyRowBased*>& SelectedTemplates() const { return m_selectedTemplates; }
    // The selected templates take the edge of the reference (the active
    // template when it is selected, else the first selected).
    bool AlignTemplatesLeft();
    bool AlignTemplatesRight();
    bool AlignTemplatesTop();
    bool AlignTemplatesBottom();
    bool ResizeTemplatesWidth();

    // ---- find and replace (free text)
    // Selects the next occurrence at or after *position; its end goes to
    // *position. Non-zero on a hit.
    int32_t FindString(const char* text, bool matchCase, bool wholeWord, int32_t* position);
    int32_t ReplaceString(const char* find, const char* replace, bool matchCase, bool wholeWord, int32_t* position);
    int32_t ReplaceAll(const char* find, const char* replace, bool matchCase, bool wholeWord);

    // ---- undo
    bool Undo();
    bool Redo();
    bool CanUndo() const { return m_undo.CanUndo(); }
    bool CanRedo() const { return m_undo.CanRedo(); }
    bool EntryAddedToUndoList() const { return m_bEntryAdded; }
    // An input that changed nothing: the last operation added no record.
    void NoteNoEdit() { m_bEntryAdded = false; }
    // Drops the oldest undo record (its document event went away).
    bool DeleteUndoEvent() { return m_undo.DeleteOldest(); }
    // A compound record: from CreateUndoModel to BuildUndoEntry every change
    // becomes one record; DestroyUndoModel drops it without a record.
    void CreateUndoModel();
    void DestroyUndoModel();
    bool BuildUndoEntry(int32_t code);
    const CEngineUndoList& UndoList() const { return m_undo; }
    // Forgets the undo records, an open compound record and the memory marks
    // (the content was replaced as a whole, by a load).
    void ResetHistory();

    // ---- memory marks: the content as it is now; ClearMem puts it back
    // (and forgets the later marks).
    int32_t GetMemMark();
    bool ClearMem(int32_t mark);

    // ---- misc
    // The current font's metrics: [0] line height, [1] average character width.
    bool _GetTM(int32_t* metrics) const;
    // Blur copies for the characters of a template element, of the caret's
    // row (rowScope) or of the whole free text; returns how many were made.
    int32_t CreateBlur(int32_t horizontal, int32_t vertical, CMyElementObj* element, bool rowScope, bool templateScope);
    // The text rectangle becomes `percent` of the display rectangle, centred.
    void SetSafeTitle(int32_t percent, const orvia::engine2d::Rect32& display);
    void Relayout();

private:
    struct EditScope
    {
        bool outermost = false;
        int32_t code = 0;
        uint64_t version = 0;
        std::vector<uint8_t> before;
    };

    EditScope BeginEdit(int32_t code);
    void EndEdit(EditScope& scope);
    bool RecordingUndo() const;
    std::vector<uint8_t> Capture();
    void Restore(const std::vector<uint8_t>& bytes);

    // Free-text helpers.
    std::vector<CMyElementObj*> RowFlow(uint16_t row) const;
    int32_t RowRank(uint16_t row) const;
    int32_t InsertIndex(uint16_t row, int32_t column) const;
    void ClampCaret();
    std::pair<int32_t, int32_t> Position(uint16_t row, int32_t column) const { return {RowRank(row), column}; }
    bool SelectionRange(uint16_t& row0, int32_t& col0, uint16_t& row1, int32_t& col1) const;
    int32_t CaretX() const;
    int32_t ColumnAtX(uint16_t row, int32_t x) const;
    bool InsertCode(char32_t code, uint16_t fontId, int32_t& index);
    bool SplitRow();
    // SplitRow's two halves: an empty row below the caret's with its
    // layout (null when none can be made), and the text after the caret
    // with the caret onto `row`.
    CMyElementRow* OpenRowBelowCaret();
    void MoveRestOfRowTo(uint16_t row);
    // A typed new row as two undo records (HandleChar).
    bool NewRowInTwoSteps();
    bool Backspace();
    bool DeleteForward();
    bool DeleteSelectionNow();
    bool RemoveElement(CMyElementObj* element, bool releaseEmbedded);
    void JoinRows(uint16_t into, uint16_t from);
    uint16_t CurrentFontId();
    std::vector<CMyElementObj*> FreeTextElements() const;
    // A character element for `code`: a spare one made anew in its place,
    // else a new one.
    std::unique_ptr<CMyElementObj> MakeChar(char32_t code, uint16_t fontId);
    CLegacy2DElement* ActiveTemplateElement() const;
    bool AlignTemplates(int32_t edge);
    int32_t ReplaceSelection(const QString& replacement);
    bool ApplyFontToElements(const std::vector<CMyElementObj*>& elements, const LOGFONTA& font, const EFFPAR& effects);

    CMyDisplayData& m_data;
    orvia::engine2d::CaretState m_caret;
    CLegacyRowBased* m_pLastTemplate = nullptr;
    std::vector<CLegacyRowBased*> m_selectedTemplates;

    CEngineUndoList m_undo;
    int32_t m_nEditDepth = 0;
    bool m_bEntryAdded = false;
    std::optional<std::vector<uint8_t>> m_compoundBefore;
    int32_t m_nUnrecordedDepth = 0; // open UnrecordedScopes
    uint64_t m_nCompoundVersion = 0;
    std::vector<std::vector<uint8_t>> m_marks;
    CVaranoxRecord m_lastVaranox;
    // Reused from text change to text change (a clock's or timer's text
    // changes on air, up to every frame): characters taken out of the text,
    // and the lists a text replacement walks.
    std::vector<std::unique_ptr<CMyElementObj>> m_spareChars;
    std::vector<CMyElementObj*> m_scratchElements;
    std::vector<uint16_t> m_scratchRows;

public:
    // The code of the character the caret is on (the one typing would go in
    // front of; in template mode the active template's); 0 when the caret is
    // at the end of its row or before something that is not a character.
    char32_t CodeAtCaret() const;
};
