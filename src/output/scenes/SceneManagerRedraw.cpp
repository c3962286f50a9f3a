// The output's redraw of a message it holds on air, after the message was
// changed in place (a texture, a text or a colour set by automation).
//
// A still message has finished once its frame is on air: the play ends and
// the output keeps that frame. A change to the message afterwards would
// never reach air, so the one who changed it asks for a redraw: a running
// play draws at least one frame more (its end is put off while a request
// came in after its last frame began, PlayLoop's EndsAfterFrame); without a
// play, a play of the messages on air is started, which ends as they are
// (a still message after that one frame). Nothing of the messages' play
// states changes: they stay on air as they were.

#include "output/scenes/SceneManager.h"

#include "output/scenes/PlayItem.h"
#include "platform/log/Logger.h"

namespace orvia {

bool CSceneManager::RequestRedraw(const CSceneGraph& scene)
{
    if (!m_output || !m_frameBuffer) {
        return false;
    }
    bool held = false;
    {
        std::lock_guard lock(m_playMapLock);
        for (const auto& entry : m_playMap) {
            if (entry.second && entry.second->GetScene() == &scene) {
                held = true;
                break;
            }
        }
    }
    if (!held) {
        return false;
    }
    m_redrawRequests.fetch_add(1);
    // Under the busy lock: a play that has decided to end is over before a
    // new one is started; one that has not will see the request.
    std::unique_lock busy(m_busyLock);
    if (m_busy.load()) {
        return true;
    }
    CLogger::Instance().Log(1, "OSG", "FB%d redraws the messages on air", m_frameBuffer->GetNumber());
    return StartOutput();
}

} // namespace orvia
