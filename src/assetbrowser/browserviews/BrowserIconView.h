#pragma once

// CBrowserIconView: the base of every icon and icon-and-text view of a
// browser window. It hosts a CBrowserListBox with one page of the
// document's records and a page scroll bar that stands for the whole record
// set (its unit: one row of cells), and pages through the set when the bar,
// the wheel or the navigation keys leave the page the document holds.
//
// A kind derives from it and gives its cells (FillCells) and its record
// commands; the base turns hints of the document into reloads.

#include "assetbrowser/browserviews/BrowserCell.h"
#include "assetbrowser/browserviews/BrowserCellDelegate.h"
#include "assetbrowser/browserviews/BrowserViewHost.h"

#include <QWidget>

#include <cstdint>
#include <vector>

class QMimeData;
class QScrollBar;

namespace orvia::assetbrowser {

class CBrowserDoc;
class CBrowserListBox;
class CBrowserPageModel;
class CBrowserPopupMenu;

class CBrowserIconView : public QWidget
{
public:
    CBrowserIconView(CBrowserDoc* document, BrowserListForm form, int32_t assetKind, QWidget* parent = nullptr);
    ~CBrowserIconView() override;

    void SetHost(BrowserViewHost host) { m_host = std::move(host); }
    CBrowserDoc* Document() const { return m_document; }
    CBrowserListBox* List() const { return m_list; }
    QScrollBar* PageScrollBar() const { return m_scrollBar; }
    int32_t AssetKind() const { return m_assetKind; }
    int32_t TotalCount() const { return m_total; }
    int32_t PageOffset() const { return m_pageOffset; }
    int32_t PendingTarget() const { return m_pendingTarget; }
    void SetCellSize(int32_t size);
    // The record keys of the selected items (the current one first when
    // only one is selected).
    std::vector<int32_t> SelectedKeys() const;
    int32_t CurrentKey() const;

    // Fills the list once the view is in its window.
    virtual void OnInitialUpdate() { ReloadList(); }
    // A document or frame hint (BrowserHints.h).
    virtual void OnUpdate(int32_t hint, intptr_t argument);
    // The frame's navigation keys (Page Up/Down, Home, End, arrows, letters);
    // true when taken.
    virtual bool OnNavigationKey(int key, const QString& text = QString());
    // The page scroll bar's and the wheel's moves (QAbstractSlider actions).
    void OnPageScroll(int action, int position = 0);
    void ReloadList();
    // The wheel over the view or its list: the page scroll bar moves.
    void OnWheel(QWheelEvent* event);
    void UpdateScrollBar();

    // The commands of one record (the list's keys, menu, double click).
    virtual void EditCurrent() {}
    virtual void DeleteCurrent() {}
    virtual void UpdateCurrent() {}
    virtual void UpdateThumbnail() {}
    virtual void OpenCurrent() {}
    // Adds the kind's entries to the record menu of `row`.
    virtual void PrepareContextMenu(int32_t row, CBrowserPopupMenu& menu)
    {
        (void)row;
        (void)menu;
    }
    // What a drag of `row` carries; null: the row is not dragged.
    virtual QMimeData* DragData(int32_t row)
    {
        (void)row;
        return nullptr;
    }
    // Type-ahead: the next item from the current one (wrapping) whose name
    // starts with `letter`; -1 for none.
    virtual int32_t FindNextByInitial(QChar letter);
    // The visible items changed (the clip-server kinds fetch thumbnails).
    virtual void OnVisibleRangeChanged(int32_t first, int32_t last)
    {
        (void)first;
        (void)last;
    }
    // Runs a command of the record menu.
    // A command of the kind's own menu entries (the base has none).
    virtual void RunKindCommand(uint32_t id) { (void)id; }
    void RunRecordCommand(uint32_t id);
    void ShowRecordMenu(int32_t row, const QPoint& globalPos);

protected:
    // The cells of the page the document holds for this kind.
    virtual void FillCells(std::vector<BrowserCell>* cells) = 0;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

    BrowserViewHost& Host() { return m_host; }

private:
    void ReadPagePosition();
    void VisibleRangeChanged();
    bool PageStep(int32_t base, int32_t step);

    CBrowserDoc* m_document;
    CBrowserPageModel* m_model;
    CBrowserListBox* m_list;
    QScrollBar* m_scrollBar;
    BrowserViewHost m_host;
    int32_t m_assetKind;
    int32_t m_total = 0;
    int32_t m_pageOffset = 0;
    int32_t m_pendingTarget = -1;
    int32_t m_listener = 0;
};

} // namespace orvia::assetbrowser
