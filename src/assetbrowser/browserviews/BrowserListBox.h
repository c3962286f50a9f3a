#pragma once

// CBrowserListBox: the list of a browser view, in the icon form (a grid of
// square cells, as many per row as fit) or the icon-and-text form (one
// 100-pixel row per record). It keeps the current item and the selection:
// a plain click selects one record, Shift-click the rows from the anchor
// (the anchor alone when it is clicked again), Control-click adds or
// removes one; a click below the rows clears everything. The message and
// image icon lists keep their anchor instead (SetKeepsAnchor): Shift-click
// without an anchor selects nothing and makes the cell the anchor, Shift on
// the anchor itself selects nothing. A double click, Enter, Delete, the
// navigation keys, the context menu and drags go to the view that hosts
// the list (CBrowserIconView); a plain press on an item starts its drag
// through the drop source's wait (CBrowserDragStarter).

#include "assetbrowser/browserviews/BrowserCellDelegate.h"

#include <QListView>
#include <QPoint>

#include <cstdint>

namespace orvia::views {
class CBrowserDragStarter;
}

namespace orvia::assetbrowser {

class CBrowserIconView;
class CBrowserPageModel;

class CBrowserListBox : public QListView
{
public:
    // Click modes of the last button press.
    static constexpr int32_t kClickNone = 0;
    static constexpr int32_t kClickPlain = 1;
    static constexpr int32_t kClickShift = 5;
    static constexpr int32_t kClickControl = 9;
    // Selection states.
    static constexpr int32_t kSelectionNone = 0;
    static constexpr int32_t kSelectionOne = 3;
    static constexpr int32_t kSelectionSeveral = 4;

    CBrowserListBox(BrowserListForm form, CBrowserIconView* view, CBrowserPageModel* model);

    BrowserListForm Form() const { return m_delegate->Form(); }
    // The cell size; the list lays itself out again.
    void SetCellSize(int32_t size);
    int32_t CellSize() const { return m_delegate->CellSize(); }
    // Items per row (at least 1; always 1 in the icon-and-text form).
    int32_t GetColumnCount() const;
    int32_t GetVisibleRowCount() const;
    // Rows wholly inside the list (at least 1).
    int32_t GetFullRowCount() const;
    int32_t GetVisibleItemCount() const { return GetVisibleRowCount() * GetColumnCount(); }
    int32_t GetItemCount() const;
    // The first visible row (rows of cells).
    int32_t TopRow() const;
    bool SetTopRow(int32_t row);
    // Makes `index` the current and only selected item (-1: none).
    void SetCurrentItem(int32_t index);
    int32_t GetCurrentItem() const { return m_current; }
    // Brings the row of `index` to the top; false outside the list.
    bool EnsureVisible(int32_t index);
    // The first and last item shown.
    int32_t FirstVisibleItem() const;
    int32_t LastVisibleItem() const;

    int32_t ClickMode() const { return m_clickMode; }
    int32_t SelectionState() const { return m_selectionState; }
    int32_t AnchorRow() const { return m_anchor; }
    // Selected rows in the order they were selected.
    const std::vector<int32_t>& SelectedRows() const { return m_selected; }
    void ClearSelection();
    // The page was replaced: the current item follows its key.
    void PageReplaced(int32_t keyOfCurrent);

    // Shift ranges run from the kept anchor (the message and image icon lists).
    void SetKeepsAnchor(bool keeps) { m_keepsAnchor = keeps; }
    // The drag gesture of the list's items.
    views::CBrowserDragStarter* DragStarter() const { return m_dragStarter; }

    CBrowserPageModel* PageModel() const { return m_model; }
    CBrowserCellDelegate* CellDelegate() const { return m_delegate; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The wheel pages the view's record set, not the list's own rows.
    void wheelEvent(QWheelEvent* event) override;

private:
    void PlainClick(int32_t row);
    void ShiftClick(int32_t row);
    void ShiftClickFromAnchor(int32_t row);
    void ControlClick(int32_t row);
    void Select(int32_t row, bool on);
    void SyncSelectionModel();
    void UpdateState();

    CBrowserIconView* m_view;
    CBrowserPageModel* m_model;
    CBrowserCellDelegate* m_delegate;
    int32_t m_current = -1;
    int32_t m_clickMode = kClickNone;
    int32_t m_anchor = -1;
    int32_t m_selectionState = kSelectionNone;
    std::vector<int32_t> m_selected;
    bool m_menuOpen = false;
    bool m_keepsAnchor = false;
    views::CBrowserDragStarter* m_dragStarter = nullptr;
};

} // namespace orvia::assetbrowser
