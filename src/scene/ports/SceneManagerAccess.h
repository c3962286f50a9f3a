#pragma once

// ISceneManager: a frame buffer's scene manager (its main or its overlay
// one) as a scene sees it. The output subsystem implements it; the play item
// (scene elements) that holds a scene names its manager to the scene
// (CSceneGraph::AttachSceneElements). A scene is on output while a manager
// whose is-active query answers true plays it.

#include <cstdint>
#include <functional>

class CSceneElements;
class CSceneGraph;

namespace orvia {

class ISceneManager
{
public:
    virtual ~ISceneManager() = default;
    // The manager puts its scenes on air now.
    virtual bool IsActive() const = 0;
    // The item the manager plays this frame (the per-frame step of a play
    // item names itself), and an item that goes away while it is current.
    virtual void SetCurrentItem(CSceneElements* item) { (void)item; }
    virtual void DropItem(CSceneElements* item) { (void)item; }
    // Takes the scene out of the manager's play order, runs `change` (which
    // alters what the order keys on: the scene's name, priority or persistent
    // flag) and adds the scene again (add flags 512), so that the manager
    // files it under its new values. A manager that does not hold the scene
    // only runs the change.
    virtual void ReinsertScene(CSceneGraph& scene, const std::function<void()>& change) = 0;
    // Moves a scene that is on air to another priority while it plays; false
    // when the manager refuses (the scene then keeps its priority).
    virtual bool ChangeScenePriority(CSceneGraph& scene, int32_t priority) = 0;
};

} // namespace orvia
