// The play of a frame range into an editing host's ring of slots: every
// field of every output position of the range, rendered at the source frame
// the message's playback segment map gives for it, read back and tagged.

#include "output/scenes/SceneManager.h"

#include "output/framebuffer/FrameBuffer.h"
#include "scene/ports/PlayRangeRing.h"
#include "output/scenes/OutputPlayThread.h"
#include "output/scenes/PlayItem.h"
#include "platform/log/Logger.h"
#include "scene/graph/SceneGraph.h"

#include <GL/gl.h>

#include <chrono>

namespace orvia {

namespace {

constexpr uint32_t kGlRgba = 0x1908;
constexpr HRESULT kAbort = static_cast<HRESULT>(0x80004004u);

// The field word a field of a frame renders with: 0 for a progressive output
// and for a hold frame (drawn whole), else the buffer's field first and the
// other one second.
int32_t FieldWordFor(int32_t fieldWord, int32_t field, bool whole)
{
    if (whole) {
        return 0;
    }
    if (field == 1) {
        return fieldWord;
    }
    return fieldWord == 1 ? 2 : 1;
}

// The range marks of a frame-range play for its scope: the buffer's range
// play and the item's play-range state.
class RangePlayMarks
{
public:
    RangePlayMarks(CFrameBuffer& fb, CPlayItem& item) : m_fb(fb), m_item(item)
    {
        m_fb.SetRangePlay(true);
        m_item.SetRingBufferState(1);
    }
    ~RangePlayMarks()
    {
        m_item.SetRingBufferState(0);
        m_fb.SetRangePlay(false);
    }
    RangePlayMarks(const RangePlayMarks&) = delete;
    RangePlayMarks& operator=(const RangePlayMarks&) = delete;

private:
    CFrameBuffer& m_fb;
    CPlayItem& m_item;
};

// What every field of one range play shares: the ring, the buffer and item
// it draws, the manager whose play thread may end, the wait for a slot of
// the ring (one frame) and the time after which a host that takes none
// cancels the play, and the size of the rows read back.
struct RangeRun
{
    IPlayRangeRing& ring;
    CFrameBuffer& fb;
    CPlayItem& item;
    const CSceneManager& manager;
    uint32_t wait;
    uint32_t abortMs;
    int32_t width;
    int32_t height;
};

// One field of a range play: the range position, the frame it maps to, the
// field word it renders with and the field (1 or 2).
struct RangeField
{
    int32_t position;
    int32_t frame;
    int32_t word;
    int32_t field;
};

// Draws one field into an empty slot of the ring and hands it to the host:
// false when it did not go in (the play was cancelled, no slot came in
// time, which cancels it, or the play thread ends, which sets `quit`).
bool PlayRangeField(const RangeRun& run, const RangeField& one, bool& quit)
{
    CFrameBuffer& fb = run.fb;
    fb.SetTransportMode(one.word);
    const auto fieldStart = std::chrono::steady_clock::now();
    uint8_t* slot = nullptr;
    while (!slot && !fb.IsCancelRequested()) {
        slot = run.ring.GetEmpty(run.wait);
        if (!slot && std::chrono::steady_clock::now() - fieldStart > std::chrono::milliseconds(run.abortMs)) {
            CLogger::Instance().Log(15, "OSG", "ABORTING PlayRange (frame %d); GetEmpty timed out", one.position);
            fb.SetCancelRequested(true);
        }
        if (run.manager.IsPlayThreadQuitting()) {
            quit = true;
            break;
        }
    }
    if (quit || !slot) {
        return false;
    }
    // Not through the compositor: a field goes whole into its own ring slot,
    // with no clear, field mask or capture strips.
    fb.RenderItem(run.item, one.frame, one.word, one.field == 1);
    fb.ReadOutputRows(0, run.height, run.width, kGlRgba, slot);
    // A host that never takes the slot is left on a cancel as well.
    while (run.ring.PutFull(slot, CSceneManager::PlayRangeTag(one.word, one.frame), run.wait) == kAbort
           && !run.manager.IsPlayThreadQuitting() && !fb.IsCancelRequested()) {
    }
    if (run.manager.IsPlayThreadQuitting()) {
        quit = true;
        return false;
    }
    return true;
}

} // namespace

bool CSceneManager::IsPlayThreadQuitting() const
{
    std::lock_guard lock(m_threadLock);
    return m_playThread && m_playThread->IsQuitting();
}

int32_t CSceneManager::PlayRange(IPlayRangeRing& ring, uint32_t abortMs)
{
    CSceneManager* canvas = m_frameBuffer ? m_frameBuffer->GetCanvasSceneManager() : nullptr;
    CSceneGraph* scene = canvas ? canvas->GetCurrentScene() : nullptr;
    if (!scene) {
        return 0;
    }
    const int32_t mapped = scene->GetCaptureLength();
    const int32_t end = mapped > 0 ? mapped : scene->GetMaxEndFrame() + 1;
    return PlayRange(ring, scene->GetCapturePosition(), end, abortMs);
}

int32_t CSceneManager::PlayRange(IPlayRangeRing& ring, int32_t first, int32_t end, uint32_t abortMs)
{
    if (!m_frameBuffer) {
        return 0;
    }
    CFrameBuffer& fb = *m_frameBuffer;
    CSceneManager* canvas = fb.GetCanvasSceneManager();
    CPlayItem* item = canvas ? canvas->GetCurrentItem() : nullptr;
    CSceneGraph* scene = item ? item->GetScene() : nullptr;
    if (!scene) {
        return 0;
    }
    std::lock_guard busy(m_busyLock);
    const int32_t width = fb.GetWidth();
    const int32_t height = fb.GetHeight();
    glViewport(0, 0, width, height);
    int32_t written = 0;
    int32_t frame = first;
    {
        const RangePlayMarks marks(fb, *item);
        item->CommitPending();
        const double rate = fb.GetFrameRate();
        const uint32_t wait = rate >= 1.0 ? static_cast<uint32_t>(1000.0 / rate) : 33;
        const int32_t fieldWord = fb.GetFieldWord();
        const int32_t fields = fieldWord == 0 ? 1 : 2;
        const RangeRun run{ring, fb, *item, *this, wait, abortMs, width, height};
        bool quit = false;
        try {
            for (int32_t position = first; position < end && !quit; ++position) {
                frame = scene->MapCaptureFrame(position, nullptr);
                if (fb.IsCancelRequested()) {
                    CLogger::Instance().Log(3, "OSG", "PlayRange cancelled at frame %d", position);
                    break;
                }
                const bool whole = fieldWord == 0 || scene->IsCaptureHoldFrame(position);
                for (int32_t field = 1; field <= fields; ++field) {
                    if (fb.IsCancelRequested()) {
                        CLogger::Instance().Log(3, "OSG", "PlayRange cancelled at frame %d, fld%d", position, field);
                        quit = IsPlayThreadQuitting();
                        break;
                    }
                    const RangeField one{position, frame, FieldWordFor(fieldWord, field, whole), field};
                    if (!PlayRangeField(run, one, quit)) {
                        break;
                    }
                    ++written;
                }
            }
        } catch (...) {
            CLogger::Instance().Log(15, "OSG", "PlayRange caught exception");
        }
        fb.SetCurrentFrame(frame, false);
        item->SetPlayState(PlayState::kReset, true);
        scene->PrepareForPlay();
    }
    CLogger::Instance().Log(3, "OSG", "PlayRange exiting");
    return written;
}

} // namespace orvia
