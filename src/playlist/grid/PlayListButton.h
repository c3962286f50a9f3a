#pragma once

// CPlayListButton: the header of one grid column: a raised face with its
// caption centred, pressed while its column is selected. A press on the face
// selects the whole column; a press within 5 pixels of either edge drags
// that edge to resize the column, bounded by this column's and the
// neighbour's slack (width less caption width).

#include <QAbstractButton>

#include <cstdint>

namespace orvia::playlist {

class CPlayListCtrl;

class CPlayListButton : public QAbstractButton
{
public:
    // A press nearer an edge than this starts a drag.
    static constexpr int kEdgeGrip = 6;
    enum class Edge : int32_t { None = -1, Left = 0, Right = 1 };

    CPlayListButton(const QString& caption, QWidget* parent);

    // The grid the button reports to; the column's field index (-1: none).
    void Attach(CPlayListCtrl* grid, int32_t fieldIndex);
    int32_t FieldIndex() const { return m_fieldIndex; }
    // The width left beside the caption.
    int32_t TextSlack() const;
    bool IsDragging() const { return m_dragging; }
    Edge DragEdge() const { return m_edge; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    QSize sizeHint() const override;

private:
    void StartDrag(Edge edge, int x, int screenX);

    CPlayListCtrl* m_grid = nullptr;
    int32_t m_fieldIndex = -1;
    Edge m_edge = Edge::None;
    int32_t m_grabOffset = 0;
    int32_t m_minX = 0;
    int32_t m_maxX = 0;
    bool m_clickNotify = true;
    bool m_dragging = false;
};

} // namespace orvia::playlist
