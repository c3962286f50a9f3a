#pragma once

// CBrowserDropSource: the start of a drag out of a browser view. After a
// press on an item, OnBeginDrag waits with the mouse captured: the drag
// starts once the pointer leaves the item's rectangle, or when the button
// has been held for ten seconds whatever the mouse did; a press or release
// of the left or right button, or Escape, ends the wait without a drag.
// The events of the wait are the wait's own.

#include <QObject>
#include <QRect>

class QEventLoop;
class QWidget;

namespace orvia::views {

class CBrowserDropSource : public QObject
{
public:
    static constexpr int kHeldDragStartMs = 10000;

    // Whether the drag starts; `startRect` in global coordinates.
    bool OnBeginDrag(QWidget* window, const QRect& startRect, Qt::MouseButton button);
    bool Started() const { return m_started; }
    // The wait for a held button (ten seconds unless set).
    void SetHeldDragStartMs(int ms) { m_heldStartMs = ms; }
    Qt::MouseButton DropButton() const { return m_dropButton; }
    Qt::MouseButton CancelButton() const { return m_cancelButton; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void EndWait(bool started);

    QRect m_startRect;
    Qt::MouseButton m_dropButton = Qt::NoButton;
    Qt::MouseButton m_cancelButton = Qt::NoButton;
    bool m_started = false;
    bool m_waiting = false;
    int m_heldStartMs = kHeldDragStartMs;
    QEventLoop* m_loop = nullptr;
};

} // namespace orvia::views
