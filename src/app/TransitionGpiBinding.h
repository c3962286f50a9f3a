#pragma once

// CTransitionGpiBinding: the scenes' transitions as GPI inputs start them
// (orvia::ITransitionGpi). A transition with a GPI number is bound to that
// pin of the GPI manager under the output that shows its scene (0 when it
// is on none yet) and a handle of the scene: the binding never stores a
// pointer in the pin's 32-bit scene id. The pin's input activates the
// transition through the handle (Activate) while the scene lives, "Effect
// Out" only while the scene plays on an output; once the scene has gone
// the input drops the binding.
//
// The handle of each bound scene is kept here with the scene's liveness
// token, so that releasing a binding while its scene is being destroyed
// never asks that scene, and a scene is only reached while it lives.
//
// Threads: transitions are bound from whichever thread edits or loads a
// scene; m_scenesLock guards the handle tables. Activate runs on the
// user-interface thread (the GPI manager's).

#include "document/ports/TransitionGpi.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <tuple>

namespace orvia {

class LivenessToken;

class CTransitionGpiBinding final : public ITransitionGpi
{
public:
    PinState GetPinState(int32_t gpi) override;
    bool AssignTransition(CSceneGraph* scene, int32_t gpi, const QString& transition) override;
    void ReleaseTransition(CSceneGraph* scene, int32_t gpi, const QString& transition) override;

    // Activates the transition of the scene behind `sceneHandle`: false
    // when that scene has gone.
    bool Activate(int32_t sceneHandle, const QString& transition);

private:
    struct BoundScene
    {
        CSceneGraph* scene = nullptr;
        std::weak_ptr<LivenessToken> token;
        int32_t frameBuffer = 0;
    };
    using Binding = std::tuple<int32_t, int32_t, QString>; // handle, GPI, transition

    // The scene's handle, made on first use (under the lock).
    int32_t HandleOfLocked(CSceneGraph& scene);
    void ForgetIfUnboundLocked(int32_t handle);

    std::mutex m_scenesLock; // guards the three tables and m_nextHandle
    std::map<int32_t, BoundScene> m_scenes;
    std::map<const CSceneGraph*, int32_t> m_handles;
    std::set<Binding> m_bindings;
    int32_t m_nextHandle = 1;
};

} // namespace orvia
