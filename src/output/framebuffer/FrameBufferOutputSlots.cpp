// The base class's answers to the output back-end slots: an output that shows
// nothing. A play on such a buffer still runs its loop (the frames are counted
// and the frame events fire) so that a message can be played without video
// hardware; the back-ends replace these with real rendering.

#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/FrameBufferPrivate.h"

#include "output/OutputChannel.h"
#include "media/ipc/FrameBufferSharedMemory.h"
#include "platform/log/Logger.h"
#include "output/ports/OutputPluginEvents.h"

#include <algorithm>

namespace orvia {

// A back-end (the virtual output, a window output, a board) replaces
// these; the base is an output that shows nothing ("Offline", kind 1).
// The play loop calls PrepareOutputBuffers, StartOutput, the channel's
// RunFrame once per frame and FinishOutput, in that order, on the playout thread; a
// back-end's own work of a frame is its frame target's.
bool CFrameBuffer::Open(int32_t, int32_t, int32_t)
{
    return false;
}

void CFrameBuffer::Close() {}

int32_t CFrameBuffer::GetOutputKind() const
{
    return 1;
}

QString CFrameBuffer::GetBoardType() const
{
    return QStringLiteral("Offline");
}

bool CFrameBuffer::GetVersion(QString*) const
{
    return false;
}

// The video modes the back-end can show, one bit a mode; false (and
// nothing written) without an answer or without `mask`.
bool CFrameBuffer::GetModeMask(uint32_t*) const
{
    return false;
}

int32_t CFrameBuffer::GetMaxBufferDepth() const
{
    return 1;
}

int32_t CFrameBuffer::GetMinBufferDepth() const
{
    return 1;
}

bool CFrameBuffer::PrepareOutputBuffers(int32_t)
{
    return true;
}

bool CFrameBuffer::StartOutput(int32_t)
{
    return true;
}

// Consumers attached to the frames the back-end hands on (not owned;
// removed before they die): each takes every frame once, after the
// back-end's own (OutputConsumerList.h). False for null or one already
// attached, and on removal for one that was not. Both pass through to
// the channel's consumer list.
bool CFrameBuffer::AddOutputConsumer(IOutputConsumer* consumer)
{
    return m_state->channel->Consumers().Add(consumer);
}

bool CFrameBuffer::RemoveOutputConsumer(IOutputConsumer* consumer)
{
    return m_state->channel->Consumers().Remove(consumer);
}

// The consumers a back-end hands each composed frame to: its own, set
// at construction, and those attached. Passes through to the channel.
COutputConsumerList& CFrameBuffer::OutputConsumers()
{
    return m_state->channel->Consumers();
}

bool CFrameBuffer::FinishOutput(int32_t, uint32_t)
{
    return true;
}

bool CFrameBuffer::RedrawOutput(bool)
{
    return false;
}

// The read-back of a frame in strips: the address the strip is read into
// (null for a bound pixel-pack buffer), and the end of a strip. Both
// answer E_INVALIDARG when no capture slot is current. They stay the
// back-end's: the slots are its memory; the compositor only reads into them.
HRESULT CFrameBuffer::GetCaptureTarget(int32_t, uint8_t** address)
{
    if (address) {
        *address = nullptr;
    }
    return E_INVALIDARG;
}

HRESULT CFrameBuffer::FinishCaptureStrip(int32_t)
{
    return E_INVALIDARG;
}

// The shared memory "OrviaFB%dFrameData" of `frameCount` frames of the
// picture size (stride width x 4, the pixel format of GetPixelFormat);
// false when it cannot be made. Delete drops it (readers keep their maps).
bool CFrameBuffer::CreateSharedMemory(int32_t frameCount)
{
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    if (!m_state->sharedMemory)
        m_state->sharedMemory = std::make_unique<CFrameBufferSharedMemory>();
    if (SharedMemoryFits(frameCount))
        return true;
    if (m_state->sharedMemory->Create(GetNumber(), frameCount, GetPixelFormat(), width, height, width * 4))
        return true;
    CLogger::Instance().Log(7, "FB", "FB%d: no shared frames (%s)", GetNumber(),
                            qPrintable(m_state->sharedMemory->LastError()));
    return false;
}

// The shared memory is made already as CreateSharedMemory(frameCount)
// would make it: that call keeps it, pixels and all.
bool CFrameBuffer::SharedMemoryFits(int32_t frameCount)
{
    return m_state->sharedMemory && m_state->sharedMemory->IsValid() && m_state->sharedMemory->GetNumber() == GetNumber() &&
           m_state->sharedMemory->GetFrameCount() == frameCount && m_state->sharedMemory->GetWidth() == GetWidth() &&
           m_state->sharedMemory->GetHeight() == GetHeight() && m_state->sharedMemory->GetPixelFormat() == GetPixelFormat();
}

void CFrameBuffer::DeleteSharedMemory()
{
    m_state->sharedMemory.reset();
}

// The current frame drawn into shared frame 0 and published there, for
// a client that reads this buffer's frames (the image objects' captures):
// the shared frames are made first when there are none of the picture
// size. The frame is drawn on the context current here (RenderCanvasStill)
// or, without one, in the back-end's alternate context
// (RenderPreviewFrame), bottom row first in the shared frames' pixel
// format. False for a size other than the picture's, a row length other
// than width x 4, while the output runs or plays (its copy run owns the
// frames), or when the frames cannot be made or the frame drawn.
bool CFrameBuffer::CopyFrameToSharedMemory(int32_t width, int32_t height, int32_t rowLength)
{
    if (width < 1 || height < 1 || width != GetWidth() || height != GetHeight() ||
        static_cast<int64_t>(rowLength) != static_cast<int64_t>(width) * 4 || IsRunning() || IsPlaying())
        return false;
    CFrameBufferSharedMemory* shared = GetSharedMemory();
    const bool fits = shared && shared->IsValid() && shared->GetWidth() == width && shared->GetHeight() == height;
    if (!fits) {
        if (!CreateSharedMemory(std::max(1, GetMinBufferDepth())))
            return false;
        shared = GetSharedMemory();
        if (!shared || !shared->IsValid() || shared->GetWidth() != width || shared->GetHeight() != height)
            return false;
    }
    BeforeSharedFrameWritten();
    uint8_t* frame = shared->GetFrame(0);
    if (!frame)
        return false;
    const uint32_t format = shared->GetPixelFormat();
    // The current frame is drawn; the cue frame is left as it was.
    const int32_t current = GetCurrentFrame();
    const int32_t cue = GetCueFrame();
    SetCueFrame(current);
    shared->BeginWrite(0);
    const bool drawn =
        RenderCanvasStill(frame, width, height, format) || RenderPreviewFrame(frame, width, height, format);
    shared->EndWrite(0, current);
    SetCueFrame(cue);
    if (drawn)
        shared->Publish(0, current);
    return drawn;
}

bool CFrameBuffer::GetCanvasStandard(const CSceneGraph&, CS* standard) const
{
    if (!standard)
        return false;
    GetCS(standard);
    return standard->width > 1 && standard->height > 1;
}

// The canvas the buffer's messages are laid out on (the editor's, which
// the editor window gives every buffer); false until it is given.
bool CFrameBuffer::GetLayoutCanvas(CS* standard) const
{
    std::lock_guard lock(m_state->standardLock);
    if (!standard || m_state->layoutCanvas.width < 1 || m_state->layoutCanvas.height < 1)
        return false;
    *standard = m_state->layoutCanvas;
    return true;
}

// The current view angle's viewport (false before the record was given
// the buffer's raster). While a frame is drawn to fill the picture (a
// board's own play, a capture), the picture's: what is sized then fits
// the picture, not the window a canvas view sized the view angle for.
bool CFrameBuffer::GetViewAngleViewport(int32_t viewport[4]) const
{
    if (!viewport)
        return false;
    if (m_state->masks.IsViewportSizing()) {
        // The picture's size reads the standard (not const on the buffer's side).
        auto& self = const_cast<CFrameBuffer&>(*this);
        const int32_t width = self.GetWidth();
        const int32_t height = self.GetHeight();
        if (width > 1 && height > 1) {
            viewport[0] = 0;
            viewport[1] = 0;
            viewport[2] = width;
            viewport[3] = height;
            return true;
        }
    }
    // A record that was never given the raster (1 x 1) has no viewport.
    const CViewAngle& angle = m_state->viewAngles[GetCurrentViewAngle()];
    if (angle.Width() < 2 || angle.Height() < 2)
        return false;
    angle.GetViewport(viewport);
    return true;
}

void CFrameBuffer::SetLayoutCanvas(const CS& canvas)
{
    std::lock_guard lock(m_state->standardLock);
    m_state->layoutCanvas = canvas;
}

void CFrameBuffer::SetPictureSize(int32_t width, int32_t height)
{
    std::lock_guard lock(m_state->standardLock);
    m_state->width = width;
    m_state->height = height;
}

// The default cut effects into and out of air (a type name such as
// "Dissolve"; empty for none). "None" or an empty name clears one.
void CFrameBuffer::SetDefaultEffectIn(const QString& type)
{
    std::lock_guard lock(m_state->statusLock);
    m_state->defaultEffectIn = type == QStringLiteral("None") ? QString() : type;
}

void CFrameBuffer::SetDefaultEffectOut(const QString& type)
{
    std::lock_guard lock(m_state->statusLock);
    m_state->defaultEffectOut = type == QStringLiteral("None") ? QString() : type;
}

QString CFrameBuffer::GetDefaultEffectIn() const
{
    std::lock_guard lock(m_state->statusLock);
    return m_state->defaultEffectIn;
}

QString CFrameBuffer::GetDefaultEffectOut() const
{
    std::lock_guard lock(m_state->statusLock);
    return m_state->defaultEffectOut;
}

// The frame event (1 shown, 4 rendered, 100 + n copied into shared frame
// n) of this buffer, broadcast to automation clients and plug-ins.
void CFrameBuffer::FireFrameEventChain(int32_t frame, int32_t kind, int32_t extra)
{
    if (IOutputPluginEvents* events = Service<IOutputPluginEvents>())
        events->FireFrameEvent(GetNumber(), frame, kind, extra);
}

} // namespace orvia
