// The scene proxy's frame capture off air, for an exporter (an editing
// system's plug-in): StartCapture prepares the scene's frame buffer to
// render the scene at a size from a frame on, GetCapture takes the next
// rendered frame from the capture's ring (as an array of bytes or into the
// buffer's shared frames "OrviaFB%dFrameData"), EndCapture ends the
// capture play, and CaptureOptions numbers captures by the scene's playback
// table.

#include "automation/sceneproxy/SceneProxyRows.h"

#include "automation/AutomationMember.h"
#include "automation/MemberRows.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/appproxies/image/FieldPixels.h"
#include "automation/sceneproxy/SceneProxy.h"
#include "automation/sceneproxy/SceneProxyPrivate.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "platform/log/Logger.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/PlayRangeRing.h"

#include <chrono>
#include <cstddef>
#include <vector>

namespace orvia::automation {

namespace {

constexpr int kCaptureAbortLevel = 7;
constexpr int kCaptureEndLevel = 3;
constexpr uint32_t kCaptureDefaultPeriodMs = 33;
constexpr size_t kCaptureBytesPerPixel = 4;

CPlayItem* CapturePlayItem(CSceneGraph& scene)
{
    return scene.HasSceneElements() ? dynamic_cast<CPlayItem*>(scene.GetPlayEntry()) : nullptr;
}

// The field the frame buffer renders: as given with the keep-field flag
// or for a whole frame; otherwise field 1 becomes 2 and any other 1.
int32_t CaptureRenderField(int32_t field, int32_t flags)
{
    if (field == 0 || (flags & CSceneProxy::kCaptureKeepField))
        return field;
    return field == 1 ? 2 : 1;
}

// One frame period in whole milliseconds.
uint32_t CapturePeriodMs(double rate)
{
    return rate >= 1.0 ? static_cast<uint32_t>(1000.0 / rate) : kCaptureDefaultPeriodMs;
}

int64_t CaptureSteadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A byte array of the frame's width x height x 4 bytes, the copy's rows in
// place and the rest zero.
Variant CaptureByteArray(const std::vector<uint8_t>& bytes)
{
    std::vector<Variant> elements;
    elements.reserve(bytes.size());
    for (const uint8_t byte : bytes)
        elements.push_back(Variant::FromI1(static_cast<int8_t>(byte)));
    return Variant::FromTypedArray(VT_I1, std::move(elements));
}

} // namespace

void CSceneProxy::SetCaptureClock(std::function<int64_t()> clock)
{
    m_captureClock = std::move(clock);
}

bool CSceneProxy::StartCapture(int32_t width, int32_t height, int32_t start, int32_t field, int32_t flags)
{
    const QString rest = QString::asprintf(",%dx%d,Start:%d,Field:%d,Flags:%d", width, height, start, field, flags);
    return RunMember(this, "CSceneProxy::StartCapture", EntryLine("CSceneProxy::StartCapture", this, rest), [&] {
        bool started = false;
        // A closed scene, or one without a play item, starts nothing: FALSE.
        WithScene([&](CSceneGraph& scene) {
            CPlayItem* item = CapturePlayItem(scene);
            CFrameBuffer* buffer = item ? FrameBufferOf(scene) : nullptr;
            if (!buffer || !buffer->PrepareCapture(width, height, *item))
                return;
            const int32_t frame = scene.StartCapture(start);
            buffer->SetCurrentFrame(frame, false);
            buffer->SetTransportMode(CaptureRenderField(field, flags));
            started = buffer->RenderCurrentScene() == 1;
        });
        return started;
    });
}

Variant CSceneProxy::GetCapture(int32_t frame, int32_t field, int32_t flags)
{
    const QString rest = QString::asprintf(",Frame:%d,Field:%d,Flags:%d", frame, field, flags);
    return RunMember(this, "CSceneProxy::GetCapture", EntryLine("CSceneProxy::GetCapture", this, rest), [&] {
        Variant result;
        WithScene([&](CSceneGraph& scene) {
            CPlayItem* item = CapturePlayItem(scene);
            CFrameBuffer* buffer = item ? FrameBufferOf(scene) : nullptr;
            IPlayRangeRing* ring = buffer ? buffer->GetCaptureRing(item) : nullptr;
            if (!ring)
                return;
            const int32_t width = ring->GetWidth();
            const int32_t height = ring->GetHeight();
            const uint32_t period = CapturePeriodMs(buffer->GetFrameRate());
            const auto now = [this] { return m_captureClock ? m_captureClock() : CaptureSteadyMs(); };
            const int64_t startMs = now();
            uint8_t* slot = nullptr;
            while (!slot) {
                slot = ring->GetFull(period, nullptr);
                if (slot)
                    break;
                const bool playing = buffer->IsPlaying();
                if (playing && now() - startMs <= kCaptureGiveUpMs)
                    continue;
                buffer->ShowStreamError(frame);
                CLogger::Instance().Log(kCaptureAbortLevel, "KOVA", "ABORTING GetCapture (f=%d fld=%d) Playing=%d",
                                        frame, field, playing ? 1 : 0);
                return;
            }
            const auto copyFlags = static_cast<uint32_t>(flags);
            bool delivered = false;
            if (flags & kCaptureToSharedFrames) {
                if (uint8_t* shared = buffer->BeginSharedCaptureFrame(width, height)) {
                    CFieldPixels::ExtractField(slot, width, height, shared, field, copyFlags, 0);
                    buffer->EndSharedCaptureFrame(frame, width, height);
                    delivered = true;
                }
            }
            if (!delivered) {
                std::vector<uint8_t> bytes(static_cast<size_t>(width) * static_cast<size_t>(height)
                                           * kCaptureBytesPerPixel);
                CFieldPixels::ExtractField(slot, width, height, bytes.data(), field, copyFlags, 0);
                result = CaptureByteArray(bytes);
            }
            ring->PutEmpty(slot);
        });
        return result;
    });
}

bool CSceneProxy::EndCapture()
{
    return RunMember(this, "CSceneProxy::EndCapture", QString(), [&] {
        CLogger::Instance().Log(kCaptureEndLevel, "KOVA", "%s",
                                qPrintable(EntryLine("CSceneProxy::EndCapture", this)));
        bool ended = false;
        const bool reached = WithScene([&](CSceneGraph& scene) {
            if (CFrameBuffer* buffer = FrameBufferOf(scene)) {
                buffer->SetEndCapture(true);
                ended = true;
            }
        });
        if (!reached)
            CLogger::Instance().Log(kCaptureAbortLevel, "KOVA", "CSceneProxy::EndCapture(this:%p) has null scenegraph",
                                    static_cast<void*>(this));
        return ended;
    });
}

Variant CSceneProxy::GetCaptureOptions()
{
    return RunMember(this, "CSceneProxy::GetCaptureOptions", EntryLine("CSceneProxy::GetCaptureOptions", this), [&] {
        int32_t on = 0;
        WithScene([&](CSceneGraph& scene) { on = scene.GetCaptureOptions() ? 1 : 0; });
        return Variant::FromI4(on);
    });
}

void CSceneProxy::SetCaptureOptions(const Variant& options)
{
    const QString rest = QStringLiteral(",opt=%1").arg(QString::fromStdString(VariantToLogString(options)));
    RunMember(this, "CSceneProxy::SetCaptureOptions", EntryLine("CSceneProxy::SetCaptureOptions", this, rest), [&] {
        int32_t value = 0;
        // A value that is no number changes nothing.
        if (Failed(options.ChangeTypeToI4(&value)))
            return;
        WithScene([&](CSceneGraph& scene) { scene.SetCaptureOptions((value & 0x1) != 0); });
    });
}

void AddSceneCaptureRows(CMemberRows& rows)
{
    using SceneP = CSceneProxy;
    CDispatchMap own;
    AddMethod<SceneP>(own, "StartCapture", {VT_I4, VT_I4, VT_I4, VT_I4, VT_I4}, VT_BOOL,
                      [](SceneP& p, DispatchCall& c) {
                          return Variant::FromBool(p.StartCapture(c.Long(0), c.Long(1), c.Long(2), c.Long(3), c.Long(4)));
                      });
    AddMethod<SceneP>(own, "GetCapture", {VT_I4, VT_I4, VT_I4}, VT_VARIANT,
                      [](SceneP& p, DispatchCall& c) { return p.GetCapture(c.Long(0), c.Long(1), c.Long(2)); });
    AddMethod<SceneP>(own, "EndCapture", {}, VT_BOOL,
                      [](SceneP& p, DispatchCall&) { return Variant::FromBool(p.EndCapture()); });
    AddProperty<SceneP>(
        own, "CaptureOptions", VT_VARIANT, [](SceneP& p) { return p.GetCaptureOptions(); },
        [](SceneP& p, const Variant& v) { p.SetCaptureOptions(v); });
    rows.AddFrom(own);
}

} // namespace orvia::automation
