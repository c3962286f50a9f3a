// Fuzz target: the arguments a client gives the scene proxy's frame capture:
// StartCapture's size and GetCapture's frame, field and flags, over a
// capture ring holding one frame.
//
// Input: four bytes each for the width and the height (any 32-bit value),
// then four bytes each for GetCapture's frame, field and flags, then the
// frame's bytes (repeated to fill it).
//
// Promises checked: a size outside 1 to the targets' limit is refused, the
// capture prepared before left as it was, and StartCapture answers FALSE; a frame is answered as
// exactly width x height x 4 bytes, or (flag 8) as nothing with the frame in
// the shared frames; every row copied is a row of the frame.

#include "FuzzSupport.h"

#include "automation/sceneproxy/SceneProxy.h"
#include "media/ipc/FrameBufferSharedMemory.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/SceneCapture.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/dispatch/Variant.h"
#include "platform/threads/UiThread.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/PlayRangeRing.h"

#include <cstring>
#include <memory>
#include <span>
#include <vector>

using orvia::fuzz::Fail;

namespace {

// Frames are kept small so that a run stays quick; larger sizes are only
// checked for refusal.
constexpr int64_t kCaptureFuzzPixels = 64 * 64;
constexpr uint32_t kCaptureFuzzWaitMs = 1;

int32_t CaptureFuzzWord(orvia::fuzz::ByteReader& reader)
{
    uint32_t word = 0;
    for (int i = 0; i < 4; ++i)
        word = (word << 8) | reader.Byte();
    return static_cast<int32_t>(word);
}

struct CaptureFuzzScene
{
    CaptureFuzzScene()
    {
        orvia::UiThread::Initialize();
        item = new orvia::CPlayItem(std::make_unique<CSceneGraph>(false));
        if (buffer.GetCanvasSceneManager()->AddScene(item, 0x200, true) < 0)
            Fail("no play item");
        item->GetScene()->SetDefaultFrameBuffer(&buffer);
        proxy = new orvia::automation::CSceneProxy(*item->GetScene(), static_cast<orvia::CDispatchObject*>(nullptr));
    }

    orvia::CFrameBuffer buffer{nullptr};
    orvia::CPlayItem* item = nullptr;
    orvia::automation::CSceneProxy* proxy = nullptr;
};

CaptureFuzzScene& CaptureFuzzSceneOnce()
{
    static CaptureFuzzScene* scene = new CaptureFuzzScene();
    return *scene;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvia::fuzz::ByteReader reader(std::span<const uint8_t>(data, size));
    const int32_t width = CaptureFuzzWord(reader);
    const int32_t height = CaptureFuzzWord(reader);
    const int32_t frame = CaptureFuzzWord(reader);
    const int32_t field = CaptureFuzzWord(reader);
    const int32_t flags = CaptureFuzzWord(reader);
    const std::span<const uint8_t> fill = reader.Rest();
    CaptureFuzzScene& scene = CaptureFuzzSceneOnce();
    using orvia::CSceneCapture;
    using orvia::automation::CSceneProxy;
    if (!CSceneCapture::IsCaptureSize(width, height)) {
        orvia::IPlayRangeRing* before = scene.buffer.GetCaptureRing(scene.item);
        if (scene.buffer.PrepareCapture(width, height, *scene.item) || scene.buffer.GetCaptureRing(scene.item) != before)
            Fail("%d x %d was prepared", width, height);
        if (scene.proxy->StartCapture(width, height, frame, field, flags))
            Fail("StartCapture of %d x %d answered TRUE", width, height);
        return 0;
    }
    if (static_cast<int64_t>(width) * height > kCaptureFuzzPixels)
        return 0;
    if (!scene.buffer.PrepareCapture(width, height, *scene.item))
        Fail("%d x %d was refused", width, height);
    orvia::IPlayRangeRing* ring = scene.buffer.GetCaptureRing(scene.item);
    uint8_t* slot = ring ? ring->GetEmpty(kCaptureFuzzWaitMs) : nullptr;
    if (!slot)
        Fail("no empty slot for %d x %d", width, height);
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    for (size_t i = 0; i < bytes; ++i)
        slot[i] = fill.empty() ? static_cast<uint8_t>(i) : fill[i % fill.size()];
    const std::vector<uint8_t> sent(slot, slot + bytes);
    ring->PutFull(slot, 0, kCaptureFuzzWaitMs);
    const orvia::Variant answer = scene.proxy->GetCapture(frame, field, flags);
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    // Each destination row copied is one of the frame's rows.
    const auto rowOfFrame = [&](const uint8_t* row) {
        for (int32_t r = 0; r < height; ++r) {
            if (std::memcmp(row, sent.data() + static_cast<size_t>(r) * rowBytes, rowBytes) == 0)
                return true;
        }
        return false;
    };
    const int32_t copiedRows = (flags & CSceneProxy::kCaptureWholeFrame) ? height : height / 2;
    if (flags & CSceneProxy::kCaptureToSharedFrames) {
        if (answer.Type() != orvia::VT_EMPTY)
            Fail("flag 8 answered type %d", answer.Type());
        orvia::CFrameBufferSharedMemory* shared = scene.buffer.GetSharedMemory();
        if (!shared || !shared->IsValid() || shared->GetFrameSize() < bytes)
            Fail("no shared frame of %zu bytes", bytes);
        return 0;
    }
    if (answer.Type() != (orvia::VT_ARRAY | orvia::VT_I1) || answer.Array().size() != bytes)
        Fail("%d x %d answered type %d with %zu elements", width, height, answer.Type(), answer.Array().size());
    std::vector<uint8_t> copied(bytes);
    for (size_t i = 0; i < bytes; ++i)
        copied[i] = static_cast<uint8_t>(answer.Array()[i].Int64());
    for (int32_t r = 0; r < copiedRows; ++r) {
        if (!rowOfFrame(copied.data() + static_cast<size_t>(r) * rowBytes))
            Fail("row %d of %d x %d (field %d, flags %d) is no row of the frame", r, width, height, field, flags);
    }
    return 0;
}
