#pragma once

// CPlayListCtrl: the grid an operator reads and edits a playlist in. Each
// row is a line, drawn as cells under the column header buttons; the grid
// keeps an edit cursor (a cell), a current line (the playout position, shown
// by the panel's marker), selects cells or whole lines, edits text cells in
// place and choice cells by click or typed letter, scrolls the current line
// to the configured offset and previews it on the preview output.
//
// Keys (also handed on by the panel and the in-place editor):
//   Tab / Right      next column (the hidden 6 and 7 skipped to 8; after the last, 0)
//   Shift+Tab / Left previous column (6 and 7 to 5; before 0, the last)
//   Up / Down        cursor row -1 / +1, wrapping, to the next enabled cell
//   Page Up / Down   5 rows, wrapping; Home row 0; End the next section boundary
//   Ctrl + those     move the current line instead (Up stops at 0, Down after
//                    the last goes to 0) and preview it
//   a letter or digit on a choice cell: the first choice starting with it
//   Ctrl+C / Ctrl+V  copy and paste the selected cells
//
// The owner (the panel) hears of cursor moves, changed cells of reported
// columns, and each undoable change (the view counts them for the
// document's modified flag).
//
// Commands (the context menu "Play List Popup" and its keys): Undo, Cut,
// Copy, Paste, Delete, Insert, Apply and Swap, recorded on the grid's undo
// stack (PlayListCtrlCommands.cpp); the panel adds Add Offset, Effect
// Properties and Set As Default. Automation flashes lines
// (PlayListFlasher.h) and replaces the lines from a table
// (PlayListCtrlUpdate.cpp).

#include "playlist/grid/PlayListFlasher.h"
#include "playlist/grid/PlayListUndoStack.h"
#include "playlist/lines/PlayListBody.h"
#include "playlist/lines/PlayListGroupManager.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class CArchive;
class QMenu;

namespace orvia {
class Variant;
}

namespace orvia::playlist {

class CPlayListButton;
class CPlayListPopupEdit;

class CPlayListCtrl : public QAbstractScrollArea
{
public:
    static constexpr int kItemHeight = 20; // without a playlist font
    static constexpr int kPageStep = 5;

    struct Owner
    {
        // The current line and its y in the grid, after every cursor redraw.
        std::function<void(int32_t line, int32_t y)> cursorMoved;
        // "x" on the Effect column: the cursor line's own effects edited.
        std::function<void()> editLineEffect;
        // A cell of a change-reported column changed.
        std::function<void(int32_t row, int32_t field)> cellChanged;
        // An undoable change was made (true) or taken back (false).
        std::function<void(bool made)> undoStep;
        // Whether a move of the current line previews it.
        std::function<bool()> autoPreview;
        // Moves the keyboard focus to the playlist's frame.
        std::function<void()> focusFrame;
        // A column moved or changed its width (the header buttons follow).
        std::function<void()> columnsChanged;
        // Rows kept above the current line when it is scrolled to, of a
        // page's rows (none: half a page).
        std::function<int32_t(int32_t pageRows)> scrollRows;
        // A line was deleted (the panel tells its executor).
        std::function<void(int32_t row)> lineRemoved;
        // Whether the playlist's executor runs.
        std::function<bool()> isRunning;
        // The panel's enabling of a menu item; empty: the grid's own.
        std::function<std::optional<bool>(uint32_t id)> commandEnabled;
        // A menu command; false: the grid runs it.
        std::function<bool(uint32_t id)> command;
        // A time-code editor's text as it is left (the drop-frame warning).
        std::function<void(const QString& text)> leaveTimeCode;
    };

    CPlayListCtrl(std::vector<ColumnInfo> columns, QWidget* parent);
    ~CPlayListCtrl() override;

    void SetOwner(Owner owner);
    // The lock a playlist's executor reads the lines under: the grid
    // takes it while it changes them.
    void SetLineLock(std::recursive_mutex* lock) { m_lineLock = lock; }
    CPlayListBody& Body() { return m_body; }
    const CPlayListBody& Body() const { return m_body; }
    // The header button of a column (null for a hidden one).
    void SetColumnButton(int32_t field, CPlayListButton* button);
    CPlayListButton* ColumnButton(int32_t field) const;

    // Cursor at 0, 0; with `defaultLines` 500 empty lines.
    void Initialise(bool defaultLines);

    // ---- cursor and current line ----
    int32_t CursorRow() const { return m_cursorRow; }
    int32_t CursorColumn() const { return m_cursorColumn; }
    int32_t AnchorRow() const { return m_anchorRow; }
    int32_t AnchorColumn() const { return m_anchorColumn; }
    int32_t CurrentLine() const { return m_currentLine; }
    int32_t TopIndex() const;
    void SetCursor(int32_t row, int32_t column);
    void RedrawCursor();
    void SetCurrentLine(int32_t line, bool scroll);
    void ScrollToLine(int32_t line);
    int32_t ItemsPerPage() const;

    // ---- selection ----
    void ClearSelection();
    // A header click: the column's cells (all cells for the Line column).
    void SelectColumn(int32_t field);
    bool IsColumnSelected(int32_t field) const;
    bool IsWholeLineMode() const { return m_wholeLines; }

    // ---- cells ----
    // An undoable change of one cell's text; a reported column tells the owner.
    void SetCell(int32_t row, int32_t field, const std::string& text);
    // The choice rule: a choice cell set to a value, with the Effect and
    // Channel rules.
    void SetChoice(int32_t row, int32_t field, const std::string& value);
    // A click (or key) on a cell, by its column's kind.
    void ActivateCell(int32_t row, int32_t field, Qt::KeyboardModifiers modifiers);
    // The in-place editor ended: `text` goes into its cell; `next` moves on
    // (1 down, 2 left, 3 right, 0 stay).
    void EditorDone(int32_t row, int32_t field, const QString& text, int next);
    CPlayListPopupEdit* Editor() const;

    // ---- keys ----
    // A key the panel or an editor hands on; false when it does nothing.
    bool HandleKey(int key, Qt::KeyboardModifiers modifiers, const QString& text);
    // The first line after `line` where a section ends (End).
    int32_t SectionBoundary(int32_t line) const;

    // ---- columns ----
    // The slack of the visible column beside `field` (edge -1 left, 1 right).
    int32_t NeighbourSlack(int32_t field, int edge) const;
    // One step of an edge drag (edge 0 left, 1 right) at the button's x.
    void ResizeStep(int32_t field, int edge, int x, int grabOffset);
    // The grid's new width: the right-most column meets it; 0 changes nothing.
    void ApplyWidth(int width);
    // The row and field under a point of the grid's viewport; false outside.
    bool HitTest(const QPoint& point, int32_t* row, int32_t* field) const;
    QRect CellRect(int32_t row, int32_t field) const;

    // ---- clipboard ----
    void Copy();
    void Paste();

    // ---- commands (PlayListCtrlCommands.cpp) ----
    // Runs a menu command; false for an id the grid does not take.
    bool OnCommand(uint32_t id);
    // Whether a menu item is enabled; empty for an id left as it is.
    std::optional<bool> CommandEnabled(uint32_t id) const;
    // The "Play List Popup" menu, each item enabled by the owner or the grid.
    std::unique_ptr<QMenu> MakeContextMenu();
    void Insert();
    void DeleteCommand();
    void DeleteLine(int32_t row, bool undoable);
    // Automation's delete: no undo; a running playlist's current line
    // follows when the row lay above it.
    void DeleteLineForAutomation(int32_t row);
    void Swap();
    void Apply();
    void Cut();
    void Undo();
    // Every cell its column's default (automation's DeleteAll).
    void ResetAllLines();
    // Every cell empty, flashing stopped (automation's AddField).
    void ClearAllLines();
    // An undoable cell change without the report to the owner.
    void SetCellQuiet(int32_t row, int32_t field, const std::string& text);
    CPlayListUndoStack& UndoStack() { return m_undo; }
    CPlayListGroupManager& Groups() { return m_groups; }
    bool IsUndoing() const { return m_undoing; }
    void RefreshGroupMarks();

    // ---- flashing ----
    CPlayListFlasher& Flasher() { return m_flasher; }
    void Flash(int32_t line, int32_t onMs, int32_t offMs, uint32_t colour, int32_t durationMs);

    // ---- table updates (PlayListCtrlUpdate.cpp) ----
    // The lines from a table of column names and rows; two empty values
    // clear what the last table wrote. Returns 0.
    intptr_t ExternalUpdate(const Variant* names, const Variant* rows);
    int32_t ExternalRowCount() const { return m_externalRows; }
    // A plain set of the field a column name names: a header text (letter
    // case aside), else "FILE NAME", "PARAMETER", "CONTROL", "SPEED",
    // "CHANNEL", "EFFECT"; false for any other name.
    bool SetFieldByName(int32_t row, const QString& name, const std::string& text);

    // ---- file ----
    void Serialize(CArchive& ar, bool oldFormat);

    // ---- preview ----
    // Reads the current line's File Name into the preview output (when
    // auto-preview is on and the name is not empty).
    bool PreviewCurrentLine();

    void FocusFrame();

    // The playlist font the cells are drawn in, and its line height;
    // an empty face name goes back to the standard font and height.
    void SetPlaylistFont(const QString& face, int32_t points, int32_t lineHeight);
    int ItemHeight() const { return m_itemHeight; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    // Tab moves the cursor, not the focus.
    bool focusNextPrevChild(bool next) override;


private:
    void UpdateScrollRange();
    void RepaintRow(int32_t row);
    void RepaintCell(int32_t row, int32_t field);
    void SetSelected(int32_t row, int32_t field, bool selected);
    void ExtendSelection();
    void LineColumnClick(int32_t row, Qt::KeyboardModifiers modifiers);
    void OpenEditor(int32_t row, int32_t field);
    void ApplyEffectRule(int32_t row);
    int32_t CountSelected() const;
    int32_t NextVisibleColumn(int32_t field, int step) const;
    int32_t StepRow(int32_t row, int key) const;
    void MoveCurrentLineByKey(int key);
    void PaintRow(QPainter& painter, int32_t row, const QRect& item);
    void NotifyCursor();
    void CellClick(const QPoint& point, Qt::KeyboardModifiers modifiers);
    void ResetLineReporting(int32_t row);
    void RecordLineCells(int32_t row);
    void InsertEmptyLine(int32_t row, bool undoable);
    void UndoItem(const PlaylistUndoItem& item);
    void ReportCell(int32_t row, int32_t field);
    bool KeyCommand(QKeyEvent* event);

    // The lines under the lock (none without an executor's panel).
    std::unique_lock<std::recursive_mutex> LockLines() const;

    CPlayListBody m_body;
    Owner m_owner;
    std::recursive_mutex* m_lineLock = nullptr;
    std::vector<CPlayListButton*> m_buttons;
    QPointer<CPlayListPopupEdit> m_editor;
    int32_t m_anchorRow = -1;
    int32_t m_cursorRow = -1;
    int m_itemHeight = kItemHeight;
    QFont m_cellFont;
    bool m_hasCellFont = false;
    int32_t m_anchorColumn = 0;
    int32_t m_cursorColumn = 0;
    int32_t m_currentLine = 0;
    bool m_wholeLines = false;
    bool m_dragSelecting = false;
    QRect m_dragCell;
    bool m_firstSize = true;
    // The transition parameters of the last copy's first line with any.
    std::unique_ptr<CCutEffectParams> m_copiedIn;
    std::unique_ptr<CCutEffectParams> m_copiedOut;
    CPlayListUndoStack m_undo;
    CPlayListGroupManager m_groups;
    bool m_undoing = false;
    int32_t m_externalRows = 0;
    CPlayListFlasher m_flasher;
};

} // namespace orvia::playlist
