#pragma once

// CCharacterNodeRelease: the character nodes a 3D template let go of, on
// their way to the canvas view, which takes them out of their scene on the
// user-interface thread (UWM_VIEW_RELEASE_CHARACTERS).
//
// It holds one reference of each node and of the template's node from the
// moment it is made, so that neither can go while the message waits. Carry
// drops each character's property container from the template's scene,
// frees its textures (the view's context is current), takes the node out of
// its scene with its children (or out of its parent when the scene no
// longer holds it; the template's child-removed hook drops it from the
// template's lists) and lets go of every reference; when the release holds
// the last reference of the template's node, the template's 3D text manager
// is cleared before the node goes. A release
// that is never carried (the view went before the message reached it) lets
// go of its references when it is destroyed, without touching the scene.
//
// Threads: made on any thread; Carry on the view's thread.

#include <cstdint>
#include <vector>

class CNode;

class CCharacterNodeRelease
{
public:
    // Null nodes and repeats are passed over.
    CCharacterNodeRelease(CNode* templateNode, const std::vector<CNode*>& nodes);
    ~CCharacterNodeRelease();
    CCharacterNodeRelease(const CCharacterNodeRelease&) = delete;
    CCharacterNodeRelease& operator=(const CCharacterNodeRelease&) = delete;

    // How many nodes left their scene or parent; a failure of one is logged
    // ("Exception removing charlist", "Exception releasing 3D Template") and
    // the others still go.
    int32_t Carry();
    std::size_t GetNodeCount() const { return m_nodes.size(); }
    const std::vector<CNode*>& GetNodes() const { return m_nodes; }

private:
    void LetGo();

    CNode* m_templateNode = nullptr;
    std::vector<CNode*> m_nodes;
};
