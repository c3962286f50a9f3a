#pragma once

// CCanvasFrameLock: the size and position lock of the canvas view's frame in
// the main window's child-window area. While the main frame says the canvas
// is locked ("LOCK CANVAS"), the frame's size, move, minimise and maximise
// commands are dropped and the status line says "Size and Position of Canvas
// are Locked"; otherwise they run. Restore, minimise and maximise run with
// free sizing off; the others with it on (the aspect-keeping size limit
// applies only while sizing freely).
//
// The commands come from the frame's system menu (which this replaces with
// one whose entries go through the lock) and from the mouse on the frame's
// title bar and borders (a press there is a move or a size, a double click a
// maximise or restore).
//
// The aspect-keeping size limit: while the frame's border is dragged in the
// normal state, it cannot grow beyond the canvas at 1:1, that is its own
// size less the view's plus the canvas size in square pixels.
// User-interface thread only.

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <cstdint>
#include <functional>

class QEvent;
class QMdiSubWindow;
class QMouseEvent;

class CCanvasFrameLock : public QObject
{
public:
    // The frame's commands (the low four bits are ignored).
    static constexpr uint32_t kSize = 0xF000;
    static constexpr uint32_t kMove = 0xF010;
    static constexpr uint32_t kMinimize = 0xF020;
    static constexpr uint32_t kMaximize = 0xF030;
    static constexpr uint32_t kRestore = 0xF120;

    using LockQuery = std::function<bool()>;
    using StatusLine = std::function<void(const QString&)>;
    // The canvas size in square pixels (invalid: none).
    using CanvasSize = std::function<QSize()>;

    // Watches `frame` (and is deleted with it).
    CCanvasFrameLock(QMdiSubWindow* frame, LockQuery locked, StatusLine status);

    // The view inside the frame and the canvas size that limit free sizing.
    void SetSizeLimit(QWidget* view, CanvasSize canvas);
    // The largest size free sizing allows now (invalid when there is no limit).
    QSize MaximumFrameSize() const;

    // True when the command may run: false (after the status text) for a
    // size, move, minimise or maximise command while the canvas is locked.
    bool OnSysCommand(uint32_t command);
    bool IsFreeSizing() const { return m_freeSizing; }
    int32_t GetDroppedCount() const { return m_dropped; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildSystemMenu();
    // The limit while sizing freely in the normal state; none otherwise.
    void ApplySizeLimit();
    // The command a mouse press at a point of the frame means (0: none, the
    // point is on the frame's contents).
    uint32_t CommandAt(const QMouseEvent& event, bool doubleClick) const;

    QMdiSubWindow* m_frame;
    LockQuery m_locked;
    StatusLine m_status;
    QPointer<QWidget> m_view;
    CanvasSize m_canvas;
    bool m_freeSizing = true;
    int32_t m_dropped = 0;
};
