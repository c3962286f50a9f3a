#pragma once

// CBrowserDropTarget: the drop target of browser assets. Registered on a
// window, it takes the window's drag events: it accepts the data of the
// asset kinds added to it, in the order they were added, and turns a drop
// into a message to its notification window; it never acts on a document
// itself.
//
// A record block (core/files/BrowserDragBlock.h) whose process id is not
// this process's is refused before its tokens are looked at, and so is one
// whose frame token names the frame the notification window lies in (no
// drop onto the browser window a drag came from). A record value of 0 or
// 0xFFFFFFFF refuses the drop. A legacy font list block (kind 5) sends one
// UWM_BROWSER_VARANOX_DROPPED per entry present in full; any other kind one
// UWM_ASSET_DROPPED with a BrowserRecordDrop, wParam the notification value.
// Messages are sent: the receiver acts before the drop returns, while the
// drag's tokens are still live. User-interface thread only.

#include "platform/messaging/ReceiverRef.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <vector>

class QMimeData;
class QWidget;

namespace orvia {
struct BrowserDragBlock;
}

namespace orvia::views {

struct BrowserDropFormat
{
    QString mime; // the kind's format name
    int32_t kind = 0;
};

// The payload of UWM_ASSET_DROPPED to a browser window: the block's tokens.
struct BrowserRecordDrop
{
    int32_t kind = 0;
    uint32_t record = 0;
    uint32_t frame = 0;
};

class CBrowserDropTarget : public QObject
{
public:
    CBrowserDropTarget();
    ~CBrowserDropTarget() override;
    CBrowserDropTarget(const CBrowserDropTarget&) = delete;
    CBrowserDropTarget& operator=(const CBrowserDropTarget&) = delete;

    void AddFormat(int32_t kind);
    const std::vector<BrowserDropFormat>& Formats() const { return m_formats; }

    // Takes the drag events of `window` (which then accepts drops).
    void Register(QWidget* window);
    // The window the messages go to: its receiver, and the widget whose
    // frame a drag must not come from.
    void SetNotifyWindow(QWidget* window, const ReceiverRef& receiver);
    void SetNotifyValue(uintptr_t value) { m_notifyValue = value; }

    // The effect a drag over `at` (in the registered window) would have.
    virtual Qt::DropAction DragOver(const QMimeData* data, const QPoint& at);
    // True when data was taken.
    virtual bool Drop(const QMimeData* data, const QPoint& at);
    virtual void DragLeave() {}
    // Whether the data is for this target; other data goes on to the
    // registered window's own drag handling.
    virtual bool Handles(const QMimeData* data) const { return FirstAvailable(data) != nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The first format whose data is there, or null.
    const BrowserDropFormat* FirstAvailable(const QMimeData* data) const;
    // The record block of the format; false for a short block or one of
    // another process.
    static bool ReadRecordBlock(const QMimeData* data, const BrowserDropFormat& format, BrowserDragBlock* block);
    // Whether the block's frame is the frame of the notification window.
    bool IsFromOwnFrame(const BrowserDragBlock& block) const;
    // The drop every target shares (Drop without its specialisation).
    bool DropBrowserData(const QMimeData* data);
    bool SendToNotifyWindow(uint32_t message, uintptr_t wParam, const QString* text, const BrowserRecordDrop* drop);
    bool NotifyWindowAlive() const { return m_receiver.IsAlive(); }
    uintptr_t NotifyValue() const { return m_notifyValue; }

private:
    std::vector<BrowserDropFormat> m_formats;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_notifyWindow;
    ReceiverRef m_receiver;
    uintptr_t m_notifyValue = 0;
};

} // namespace orvia::views
