#pragma once

// CMouseOverListBox: a list of a node's transformation names that previews
// each one on the canvas while the mouse passes over it: the item under
// the mouse is selected, and with a node set that transformation becomes
// the node's active one (when it exists; none is made) and the canvas view
// moves to the node's start frame and redraws. User-interface thread only.

#include <QListWidget>

class CNode;

namespace orvia::ui {

class CMouseOverListBox : public QListWidget
{
public:
    explicit CMouseOverListBox(QWidget* parent = nullptr);

    void SetPreviewNode(CNode* node) { m_node = node; }
    CNode* PreviewNode() const { return m_node; }

    // The mouse at `point` (the list's coordinates).
    void MouseOver(const QPoint& point);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    CNode* m_node = nullptr; // not owned
};

} // namespace orvia::ui
