#pragma once

// CTimelineItem: the bar of one timeline row. It spans its node's start to
// end frame, shows the node's name (a node row) or the attribute's (an
// attribute row), marks each key of the row, and lets the operator pick a
// key (a press within 2 pixels of its marker) and drag it, drag the bar to
// move the node in time, or drag its left or right end to change the
// node's start or end. A finished bar drag posts WM_COMMAND code 0 to the
// view (which moves the other selected bars and files the undo step), a
// key move code 1; a key drag files its own CUndoMoveKF on release.
//
// A node row's bar draws one marker per x over all tracks (three tracks
// keyed at one frame show one marker), and a key drag on it moves the keys
// of every attribute picked at that frame. The bar holds a reference on
// its node for its lifetime.

#include "views/timeline/TimelineTracker.h"

#include <QWidget>

#include <cstdint>
#include <vector>

class CKeyTrack;
class CNode;

namespace orvia::timeline {

class CTimelineView;

class CTimelineItem : public QWidget
{
public:
    static constexpr int32_t kNoAttribute = -1;
    // A marker within this many pixels (exclusive) of the press is picked.
    static constexpr int kPickTolerance = 3;

    // A bar of the node's row (attribute kNoAttribute) or of one of its
    // attributes, inside the view's rows.
    CTimelineItem(CNode* node, int32_t attribute, CTimelineView& view);
    ~CTimelineItem() override;
    CTimelineItem(const CTimelineItem&) = delete;
    CTimelineItem& operator=(const CTimelineItem&) = delete;

    virtual void SetSelected(bool selected);
    bool IsSelected() const { return m_selected; }
    virtual CNode* GetNode() const { return m_node; }
    // The row's attribute, kNoAttribute for a node row.
    int32_t GetAttribute() const { return m_attribute; }
    bool IsNodeBar() const { return m_attribute == kNoAttribute; }
    // The attribute's key track in the node's active transformation (null
    // for node rows and for a track that is gone).
    CKeyTrack* GetKeyTrack() const;
    void SetText(const QString& text) { m_text = text; }
    const QString& Text() const { return m_text; }

    int32_t GetSelectedKey() const { return m_selectedKey; }
    void SetSelectedKey(int32_t frame) { m_selectedKey = frame; }
    int32_t GetKeyAttribute() const { return m_keyAttribute; }
    int32_t GetStartChange() const { return m_startChange; }
    int32_t GetEndChange() const { return m_endChange; }

    // The key markers the bar draws: x in bar coordinates, each x once, in
    // x order; a start marker for a key on the first frame, an end marker
    // on the last, a middle marker between (none more than 2 pixels right
    // of the bar).
    struct KeyMarker
    {
        enum class Kind { Start, Middle, End };
        int x;
        Kind kind;
    };
    std::vector<KeyMarker> KeyMarkers() const;
    // Picks the key under a press at (x, y) in bar coordinates: the frame
    // picked (absolute) or -1. `store` keeps the pick (key attribute, hit
    // attributes) as a press does; a hover test stores nothing.
    int32_t PickKey(int x, int y, bool store);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // The bar's menu of key commands (the view's).
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct KeyAt
    {
        int32_t attribute;
        int32_t relative;
    };
    // The keys of the row's attribute (attribute rows) or of every track.
    std::vector<KeyAt> RowKeys() const;
    int KeyX(int32_t relative) const;
    void PaintKeyMarkers(class QPainter& painter) const;
    void DragKeysTo(int x);
    void FinishKeyDrag();
    void FinishRangeDrag();
    void ApplyRange(const QRect& tracked);
    void ShowRangeStatus(const QRect& tracked) const;
    void ShowStatus(const QString& text) const;
    QString TimeCode(int32_t frame) const;

    CTimelineView& m_view;
    CNode* m_node = nullptr;
    int32_t m_attribute = kNoAttribute;
    QString m_text;
    int32_t m_selectedKey = -1;
    int32_t m_keyAttribute = kNoAttribute;
    bool m_selected = false;
    int32_t m_dragOrigin = -1;
    bool m_keysMoved = false;
    bool m_keyDragging = false;
    int32_t m_startChange = 0;
    int32_t m_endChange = 0;
    std::vector<int32_t> m_hitAttributes;
    CTimelineTracker m_tracker;
};

} // namespace orvia::timeline
