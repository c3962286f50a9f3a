// The frame buffer's off-air capture of a scene for an exporter: the
// capture's preparation and play (SceneCapture.h), its drawing on the
// capture play's thread, the end-of-capture request, the stream error of a
// frame waited for in vain and the shared frames a client reads captured
// frames from.

#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/FrameBufferPrivate.h"

#include "gl/GLSelect.h"
#include "media/ipc/FrameBufferSharedMemory.h"
#include "output/compositor/FrameBufferObject.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/GLEntries.h"
#include "platform/log/Logger.h"
#include "scene/graph/SceneGraph.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace orvia {

namespace {

constexpr uint32_t kSceneCaptureRgba = 0x1908; // GL_RGBA
constexpr uint32_t kSceneCaptureBgra = 0x80E1; // GL_BGRA (not a command id)
constexpr int32_t kSceneCaptureBytesPerPixel = 4;

int32_t SceneCaptureStepped(int32_t size)
{
    return CSceneCapture::TargetSide(size);
}

// The raster's picture scaled (filtered) into the bottom-left width x
// height of `scaled`.
bool SceneCaptureScale(CFrameBufferObject& raster, CFrameBufferObject& scaled, int32_t width, int32_t height)
{
    static const auto blit = ProcessGL().BlitFramebuffer;
    if (!blit || !raster.Bind(GL_READ_FRAMEBUFFER))
        return false;
    const bool bound = scaled.Bind(GL_DRAW_FRAMEBUFFER);
    if (bound) {
        blit(0, 0, raster.Width(), raster.Height(), 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        scaled.Unbind();
    }
    raster.Unbind();
    return bound && glGetError() == GL_NO_ERROR;
}

} // namespace

CSceneCapture& CFrameBuffer::Data::SceneCapture()
{
    std::lock_guard lock(sceneCaptureLock);
    if (!sceneCapture)
        sceneCapture = std::make_unique<CSceneCapture>(owner);
    return *sceneCapture;
}

void CFrameBuffer::Data::StopSceneCapture()
{
    CSceneCapture* capture = nullptr;
    {
        std::lock_guard lock(sceneCaptureLock);
        capture = sceneCapture.get();
    }
    if (capture)
        capture->Stop();
}

void CFrameBuffer::Data::ForgetCaptureItem(const CPlayItem* item)
{
    std::lock_guard lock(sceneCaptureLock);
    if (sceneCapture)
        sceneCapture->ForgetItem(item);
}

// Ends a capture still running and prepares one of width x height for
// `item` (its render target rounded up, its ring of 4-byte pixels).
// False for sizes of 0 or less or above the targets' limit, or when the
// ring cannot be made.
bool CFrameBuffer::PrepareCapture(int32_t width, int32_t height, CPlayItem& item)
{
    return m_state->SceneCapture().Prepare(width, height, item);
}

// The end-of-capture request: a running capture play ends at its next wait.
void CFrameBuffer::SetEndCapture(bool on)
{
    m_state->SceneCapture().RequestEnd(on);
}

// Plays the prepared capture's scene once, off air, from the current
// frame into the capture's ring: 1 when it plays; 0, with "Scene not
// eligible for playback" on "Main", when nothing is prepared, another
// play holds the buffer or no render target can be made.
int32_t CFrameBuffer::RenderCurrentScene()
{
    if (m_state->SceneCapture().Start())
        return 1;
    CLogger::Instance().Log(7, "Main", "Scene not eligible for playback");
    return 0;
}

// The ring of the capture prepared for `item` (null for another item).
IPlayRangeRing* CFrameBuffer::GetCaptureRing(const CPlayItem* item) const
{
    std::lock_guard lock(m_state->sceneCaptureLock);
    return m_state->sceneCapture ? m_state->sceneCapture->Ring(item) : nullptr;
}

// The stream-error code of a frame: the frame itself, at least 1 (0 would
// clear the report instead).
bool CFrameBuffer::ShowStreamError(int32_t frame)
{
    return SignalStreamError(std::max(frame, 1));
}

// Frame 0 of the shared frames "OrviaFB%dFrameData", made or grown to
// hold width x height 4-byte pixels, opened for writing; null when the
// frames cannot be made. EndSharedCaptureFrame turns the RGBA pixels
// written into the frames' own pixel order and publishes them as `frame`.
uint8_t* CFrameBuffer::BeginSharedCaptureFrame(int32_t width, int32_t height)
{
    if (width < 1 || height < 1)
        return nullptr;
    const size_t needed =
        static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(kSceneCaptureBytesPerPixel);
    if (!m_state->sharedMemory)
        m_state->sharedMemory = std::make_unique<CFrameBufferSharedMemory>();
    CFrameBufferSharedMemory& shared = *m_state->sharedMemory;
    // Frames that hold the picture already are kept (an output's own, with
    // its readers, in their own pixel order); smaller ones, or none, are
    // made again at the capture's size.
    if (!shared.IsValid() || shared.GetFrameSize() < needed || shared.GetFrameCount() < 1) {
        const int32_t frames = shared.IsValid() ? std::max(1, shared.GetFrameCount()) : 1;
        if (!shared.Create(GetNumber(), frames, GetPixelFormat(), width, height, width * kSceneCaptureBytesPerPixel)) {
            CLogger::Instance().Log(7, "FB", "FB%d: no shared frames for a capture (%s)", GetNumber(),
                                    qPrintable(shared.LastError()));
            return nullptr;
        }
    }
    uint8_t* frame = shared.GetFrame(0);
    if (frame)
        shared.BeginWrite(0);
    return frame;
}

void CFrameBuffer::EndSharedCaptureFrame(int32_t frame, int32_t width, int32_t height)
{
    CFrameBufferSharedMemory* shared = m_state->sharedMemory.get();
    if (!shared || !shared->IsValid())
        return;
    // The capture's RGBA pixels in the frames' own order.
    if (shared->GetPixelFormat() == kSceneCaptureBgra) {
        uint8_t* pixel = shared->GetFrame(0);
        const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
        for (size_t i = 0; pixel && i < count; ++i, pixel += kSceneCaptureBytesPerPixel)
            std::swap(pixel[0], pixel[2]);
    }
    shared->EndWrite(0, frame);
    shared->Publish(0, frame);
}

bool CFrameBuffer::Data::BeginCaptureRender(CPlayItem& item, const SceneCaptureTargets& targets, int32_t width,
                                            int32_t height)
{
    // The item is drawn only under a frame claim, held for the whole play,
    // and only while it is still the one the capture was prepared for: a
    // deletion meanwhile is left to the claim's release.
    if (!ClaimCanvasFrame(&item))
        return false;
    targets.claimed = true;
    if (!owner.GetCaptureRing(&item) || !item.GetScene())
        return false;
    const int32_t rasterWidth = owner.GetWidth();
    const int32_t rasterHeight = owner.GetHeight();
    // A pixel buffer of the buffer's own beside its output's, left current
    // here; a back-end without one lends its capture context.
    if (!owner.GetAlternateContext(rasterWidth, rasterHeight) && !owner.GetCaptureContext(rasterWidth, rasterHeight))
        return false;
    if (!owner.IsOwnContextCurrent()
        || !targets.raster.CreateWithSize(rasterWidth, rasterHeight, CFrameBufferObject::kCanvasFlags))
        return false;
    const bool rasterSized = width == SceneCaptureStepped(rasterWidth) && height == SceneCaptureStepped(rasterHeight);
    if (!rasterSized && !targets.scaled.CreateWithSize(width, height, CFrameBufferObject::kColourTexture))
        return false;
    item.GetScene()->PrepareTemplates(true, false);
    targets.prepared = true;
    return true;
}

bool CFrameBuffer::Data::RenderCaptureFrame(CPlayItem& item, int32_t frame, const SceneCaptureTargets& targets,
                                            int32_t width, int32_t height, uint8_t* pixels)
{
    CFrameBufferObject& raster = targets.raster;
    const bool scaling = targets.scaled.IsValid();
    CFrameBufferObject& source = scaling ? targets.scaled : raster;
    if (!pixels || width < 1 || height < 1 || width > source.Width() || height > source.Height())
        return false;
    if (!targets.prepared || !owner.GetCaptureRing(&item) || !raster.Bind())
        return false;
    // The frame is drawn as the current, the cue and the scenes' global
    // frame; the cue and the global frame are left as they were.
    const int32_t cue = owner.GetCueFrame();
    const int32_t global = GetGlobalCurrentFrame();
    owner.SetCurrentFrame(frame, false);
    owner.SetCueFrame(frame);
    owner.ApplyFrameToScene(item.GetScene());
    glViewport(0, 0, raster.Width(), raster.Height());
    masks.SetViewportSizing(true);
    const bool pendingBefore = playPending.load();
    playPending.store(true);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    // The canvas's own message draws with the buffer's field word.
    CSceneManager* canvas = canvasManager.get();
    CPlayItem* given = canvas && canvas->GetCurrentItem() == &item ? nullptr : &item;
    owner.RenderCanvasFrame(true, 0, GL(ContextTypeCurrent), given, false);
    owner.SetCueFrame(cue);
    SetGlobalCurrentFrame(global);
    raster.Unbind();
    EndOffscreenRender(nullptr, false, pendingBefore);
    if (scaling && !SceneCaptureScale(raster, targets.scaled, width, height))
        return false;
    const size_t rowBytes = static_cast<size_t>(width) * kSceneCaptureBytesPerPixel;
    std::vector<uint8_t> rows(rowBytes * static_cast<size_t>(height));
    if (!source.ReadPixels(0, 0, width, height, kSceneCaptureRgba, rows.data()))
        return false;
    // Read bottom row first; the ring's frames go top row first.
    for (int32_t row = 0; row < height; ++row)
        std::memcpy(pixels + static_cast<size_t>(row) * rowBytes,
                    rows.data() + static_cast<size_t>(height - 1 - row) * rowBytes, rowBytes);
    return true;
}

void CFrameBuffer::Data::EndCaptureRender(CPlayItem& item, const SceneCaptureTargets& targets)
{
    // The claim keeps the item (and its scene) while it is held.
    if (targets.prepared && item.GetScene())
        item.GetScene()->PrepareTemplates(false, false);
    targets.prepared = false;
    for (CFrameBufferObject* target : {&targets.scaled, &targets.raster}) {
        if (target->IsValid() && target->IsOnCurrentContext())
            target->Cleanup();
    }
    ReleaseCallingThreadContext();
    if (targets.claimed)
        ReleaseCanvasFrame();
    targets.claimed = false;
}

} // namespace orvia
