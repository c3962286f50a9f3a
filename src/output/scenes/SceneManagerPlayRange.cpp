// The play of a frame range into an editing host's ring of slots: every
// field of every frame of the range, rendered, read back and tagged.

#include "output/scenes/SceneManager.h"

#include "output/FrameBuffer.h"
#include "output/ports/PlayRangeRing.h"
#include "output/scenes/PlayItem.h"
#include "platform/log/Logger.h"

#include <chrono>

namespace orvia {

namespace {

constexpr uint32_t kGlRgba = 0x1908;
constexpr HRESULT kAbort = static_cast<HRESULT>(0x80004004u);

// The field word a field of an interlaced frame renders with.
int32_t FieldWordFor(int32_t fieldWord, int32_t field, bool progressive)
{
    if (progressive) {
        return 0;
    }
    if (field == 1) {
        return fieldWord;
    }
    return fieldWord == 1 ? 2 : 1;
}

} // namespace

int32_t CSceneManager::PlayRange(IPlayRangeRing& ring, int32_t first, int32_t end, uint32_t abortMs)
{
    if (!m_frameBuffer) {
        return 0;
    }
    CFrameBuffer& fb = *m_frameBuffer;
    CSceneManager* canvas = fb.GetCanvasSceneManager();
    CPlayItem* item = canvas ? canvas->GetCurrentItem() : nullptr;
    if (!item || !item->GetScene()) {
        return 0;
    }
    CLogger& log = CLogger::Instance();
    std::lock_guard busy(m_busyLock);
    item->CommitPending();
    const int32_t width = fb.GetWidth();
    const int32_t height = fb.GetHeight();
    const double rate = fb.GetFrameRate();
    const uint32_t wait = rate >= 1.0 ? static_cast<uint32_t>(1000.0 / rate) : 33;
    const int32_t fieldWord = fb.GetFieldWord();
    const bool progressive = fieldWord == 0;
    const int32_t fields = progressive ? 1 : 2;
    int32_t written = 0;
    int32_t frame = first;
    try {
        for (int32_t position = first; position < end; ++position) {
            frame = position;
            if (fb.IsCancelRequested()) {
                log.Log(3, "OSG", "PlayRange cancelled at frame %d", position);
                break;
            }
            for (int32_t field = 1; field <= fields && !fb.IsCancelRequested(); ++field) {
                const int32_t word = FieldWordFor(fieldWord, field, progressive);
                fb.SetTransportMode(word);
                const auto fieldStart = std::chrono::steady_clock::now();
                uint8_t* slot = nullptr;
                while (!slot && !fb.IsCancelRequested()) {
                    slot = ring.GetEmpty(wait);
                    if (!slot && std::chrono::steady_clock::now() - fieldStart > std::chrono::milliseconds(abortMs)) {
                        log.Log(15, "OSG", "ABORTING PlayRange (frame %d); GetEmpty timed out", position);
                        fb.SetCancelRequested(true);
                    }
                }
                if (!slot) {
                    break;
                }
                fb.RenderItem(*item, frame, word, field == 1);
                fb.ReadOutputRows(0, height, width, kGlRgba, slot);
                while (ring.PutFull(slot, PlayRangeTag(word, frame), wait) == kAbort && !fb.IsCancelRequested()) {
                }
                ++written;
            }
        }
    } catch (...) {
        log.Log(15, "OSG", "PlayRange caught exception");
    }
    fb.SetCurrentFrame(frame);
    item->SetPlayState(0x1, true);
    log.Log(3, "OSG", "PlayRange exiting");
    return written;
}

} // namespace orvia
