#pragma once

// ISceneManager: a frame buffer's scene manager (its main or its overlay
// one) as a scene sees it. The output subsystem implements it; the play item
// (scene elements) that holds a scene names its manager to the scene
// (CSceneGraph::AttachSceneElements). A scene is on output while a manager
// whose is-active query answers true plays it.

class CSceneElements;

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
};

} // namespace orvia
