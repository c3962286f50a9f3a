// The export engine's writer for a file type a plug-in registered: the
// plug-in writes the file itself, from frames the engine hands it one at a
// time through the frame buffer's shared frames.
//
// For each pass (the movie, then with Matte the matte, whose path ends in
// ".matte"): the start event 36 goes to the plug-in with the shared frames'
// identifier (a 32-bit integer, CFrameBufferSharedMemory::GetIdentifier),
// then every frame of the range is drawn, put into shared frame 0 as B, G,
// R, A (colour divided by alpha with Shape Video, alpha inverted with
// Invert Alpha; the matte pass's grey is its alpha), and announced with the
// frame events 100 ("in the shared frames") and 5 ("written"), counted from
// 0; the end event 37 closes the pass. The plug-in takes each frame during
// its frame event: the next frame overwrites it.

#include "document/export/AnimationSaver.h"

#include "document/export/ExportFrameLoop.h"
#include "document/export/ExportPixels.h"
#include "media/ipc/FrameBufferSharedMemory.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/dispatch/Variant.h"
#include "platform/egl/GLHeaders.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/PluginEvents.h"

namespace orvia {

namespace {

// The frame events of a frame handed to a plug-in.
constexpr int32_t kPluginFrameInSharedFrames = 100;
constexpr int32_t kPluginFrameWritten = 5;
constexpr int32_t kPluginSharedSlot = 0;

const QString kPluginSavingFrame = QStringLiteral("Saving Frame %1");
const QString kPluginSavingMatteFrame = QStringLiteral("Saving Matte Frame %1");
const QString kPluginEscapeHint = QStringLiteral(", press Esc to Cancel");

// The frame buffer's shared frames as one frame of `width` x `height` B, G,
// R, A pixels; null when they cannot be made.
CFrameBufferSharedMemory* PluginSharedFrames(CFrameBuffer& buffer, int32_t width, int32_t height)
{
    if (!buffer.GetSharedMemory() && !buffer.CreateSharedMemory(1))
        return nullptr;
    CFrameBufferSharedMemory* shared = buffer.GetSharedMemory();
    if (!shared)
        return nullptr;
    const bool fits = shared->IsValid() && shared->GetWidth() == width && shared->GetHeight() == height &&
                      shared->GetPixelFormat() == GL_BGRA;
    if (!fits && !shared->Create(buffer.GetNumber(), 1, GL_BGRA, width, height, width * 4))
        return nullptr;
    return shared;
}

// RGBA pixels into B, G, R, A.
void CopyAsBgra(const uint8_t* rgba, uint8_t* bgra, size_t count)
{
    for (size_t i = 0; i < count; ++i, rgba += 4, bgra += 4) {
        bgra[0] = rgba[2];
        bgra[1] = rgba[1];
        bgra[2] = rgba[0];
        bgra[3] = rgba[3];
    }
}

} // namespace

bool CAnimationSaver::SaveThroughPlugin(AnimationSaveParams request, const void* plugin)
{
    IPluginEvents* events = Service<IPluginEvents>();
    if (!events || !plugin)
        return ReportExportError(request, QStringLiteral("No plug-in takes %1").arg(request.Target()));
    const int32_t width = request.outputWidth;
    const int32_t height = request.outputHeight;
    CFrameBufferSharedMemory* shared = PluginSharedFrames(m_buffer, width, height);
    if (!shared)
        return ReportExportError(request, QStringLiteral("No shared frames of %1 x %2 for the plug-in")
                                              .arg(width)
                                              .arg(height));
    const Variant identifier = Variant::FromI4(shared->GetIdentifier());
    const QString firstPath = request.path;
    const bool interactive = request.Controls(AnimationSaveParams::kInteractive);
    const bool shape = request.Has(AnimationSaveParams::kShapeVideo);
    const bool invert = request.Has(AnimationSaveParams::kInvertAlpha);
    const int32_t passes = request.Has(AnimationSaveParams::kMatte) ? 2 : 1;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    m_buffer.BeforeSharedFrameWritten();
    bool ok = true;
    for (int32_t pass = 0; ok && pass < passes; ++pass) {
        const bool matte = pass == 1;
        if (matte) {
            request.path = firstPath + QStringLiteral(".matte");
            SetRequestInProgress(request);
        }
        if (!events->FireEventExToPlugin(plugin, IPluginEvents::kExportPassStarted, identifier)) {
            ok = ReportExportError(request, QStringLiteral("The plug-in that writes %1 did not take the export")
                                                .arg(request.Target()));
            break;
        }
        CExportFrameLoop loop(m_scene, m_buffer, m_host, request);
        loop.SetReportsWrittenFrames(false);
        QString error;
        if (!loop.Begin(&error)) {
            events->FireEventExToPlugin(plugin, IPluginEvents::kExportPassEnded, identifier);
            ok = ReportExportError(request, error);
            break;
        }
        QString status = matte ? kPluginSavingMatteFrame : kPluginSavingFrame;
        if (interactive)
            status += kPluginEscapeHint;
        int32_t handed = 0;
        ok = loop.Run(status, CExportFrameLoop::FieldFrames::InsideRange, [&](int32_t, uint8_t* rgba) {
            ApplyMatteAndShape(rgba, pixels, shape && !matte, invert, matte);
            shared->BeginWrite(kPluginSharedSlot);
            CopyAsBgra(rgba, shared->GetFrame(kPluginSharedSlot), pixels);
            shared->EndWrite(kPluginSharedSlot, handed);
            shared->Publish(kPluginSharedSlot, handed);
            if (!events->FireFrameEventToPlugin(plugin, shared->GetIdentifier(), handed, kPluginFrameInSharedFrames)) {
                ReportExportError(request, QStringLiteral("The plug-in that writes %1 is no longer loaded")
                                               .arg(request.Target()));
                return false;
            }
            events->FireFrameEventToPlugin(plugin, 0, handed, kPluginFrameWritten);
            ++handed;
            ++m_written;
            return true;
        });
        events->FireEventExToPlugin(plugin, IPluginEvents::kExportPassEnded, identifier);
        if (!ok && loop.ReadFailed())
            ReportExportError(request, QStringLiteral("A frame could not be read back"));
    }
    request.path = firstPath;
    SetRequestInProgress(request);
    return ok;
}

} // namespace orvia
