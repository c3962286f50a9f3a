#pragma once

// IFrameBufferHost: what the frame-buffer proxies ask of the application:
// the canvas document's frame buffers by number, the message folder, and
// the main frame's read and play of a frame buffer (the same handlers the
// remote-control interface reaches). The application installs its adapter
// as a service at start-up; without one a proxy finds no frame buffer.
//
// Every call comes on the user-interface thread.

#include "platform/services/ServiceSlot.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace orvia {
class CFrameBuffer;
class ThreadEvent;
}

namespace orvia::automation {

class IFrameBufferHost
{
public:
    virtual ~IFrameBufferHost() = default;

    // Frame buffer `number` of the canvas document; null when there is none.
    virtual CFrameBuffer* FindFrameBuffer(int32_t number) const = 0;
    // The canvas document's current frame buffer; -1 without a document.
    virtual int32_t CurrentFrameBufferNumber() const = 0;
    // Whether a main frame exists to read and play.
    virtual bool HasMainFrame() const = 0;
    // Whether named (alphanumeric) messages are on.
    virtual bool IsAlphanumericMessaging() const = 0;
    // The path of stored message `number` in the message folder.
    virtual QString MessageFilePath(int32_t number) const = 0;
    // Sends the main frame its frame-buffer read (UWM_FRAMEBUFFER_READ)
    // with its automation-read flag set and the append flag as given
    // around it; the handler's result, 0 without a main frame.
    virtual int32_t ReadIntoFrameBuffer(int32_t number, const QString& message, bool append) = 0;
    // The main frame's play of the buffer (UWM_PLAY): without `done` sent,
    // answering the handler's result; with it posted, the handler setting
    // `done` once the play has started or been refused (1 when posted, 0
    // when the post failed or there is no main frame).
    virtual int32_t PlayFrameBuffer(int32_t number, std::shared_ptr<ThreadEvent> done) = 0;
    // The setting "IgnoreEvent24": stops from automation are not done.
    virtual bool IgnoreEvent24() const = 0;
    // Posts the main frame its stop of the current frame buffer
    // (UWM_STOP_FRAMEBUFFER) when the main window is shown.
    virtual void RequestStopCurrentFrameBuffer() = 0;
    // The main frame's one-to-one pixel-aspect setting for graphics import
    // (the current buffer's own setting when it has one, else the preference
    // "PIXEL ASPECT FOR GRAPHICS IMPORT"); 0 without a main frame.
    virtual int32_t GraphicsImportPixelAspect() const { return 0; }
    // Sets that preference value; nothing without a main frame.
    virtual void SetGraphicsImportPixelAspect(int32_t value) { (void)value; }
};

inline IFrameBufferHost* FrameBufferHost()
{
    return Service<IFrameBufferHost>();
}

} // namespace orvia::automation
