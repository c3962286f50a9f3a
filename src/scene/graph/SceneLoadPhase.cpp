#include "scene/graph/SceneLoadPhase.h"

#include <atomic>

namespace {

std::atomic<int32_t> g_sceneLoadPhase{CSceneLoadPhase::kNone};

} // namespace

CSceneLoadPhase::CSceneLoadPhase(Phase phase)
    : m_previous(static_cast<Phase>(g_sceneLoadPhase.exchange(phase, std::memory_order_acq_rel)))
{
}

CSceneLoadPhase::~CSceneLoadPhase()
{
    g_sceneLoadPhase.store(m_previous, std::memory_order_release);
}

CSceneLoadPhase::Phase CSceneLoadPhase::Current()
{
    return static_cast<Phase>(g_sceneLoadPhase.load(std::memory_order_acquire));
}
