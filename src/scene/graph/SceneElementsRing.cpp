// A play item's ring of play-range frames.

#include "scene/graph/SceneElements.h"

#include "platform/log/Logger.h"
#include "scene/ports/PlayRangeRing.h"

namespace {

// The ring's mode word and slot count for play-range frames.
constexpr uint32_t kPlayRangeRingMode = 33;
constexpr int32_t kPlayRangeRingSlots = 15;
constexpr int32_t kBytesPerPixel = 4;

} // namespace

orvia::IPlayRangeRing* CSceneElements::CreatePlayRangeRingBuffer(int32_t width, int32_t height)
{
    if (!m_playRangeRing) {
        if (orvia::IPlayRangeRingFactory* factory = orvia::Service<orvia::IPlayRangeRingFactory>()) {
            m_playRangeRing = factory->Make();
        }
    }
    if (!m_playRangeRing || width <= 0 || height <= 0
        || !m_playRangeRing->Create(width, height, kBytesPerPixel, kPlayRangeRingMode, kPlayRangeRingSlots)) {
        CLogger::Instance().Log(7, "FB", "Cannot create ring buffer for PlayRange\n");
        m_playRangeRing.reset();
        return nullptr;
    }
    return m_playRangeRing.get();
}
