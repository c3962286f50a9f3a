#pragma once

// CNodeReleaseQueue: nodes that their owner let go of and that must leave
// their scene on the user-interface thread: a 3D template's discarded glyph
// nodes when no canvas view takes them, the characters of a 3D text
// manager's retired render units. Each scene owns one
// (CSceneGraph::GetNodeReleaseQueue).
//
// Queue takes one reference of each node (so a node cannot go while it
// waits) and posts one message (1637, the number the canvas view hears for
// characters that left the air) to the queue's receiver on
// the user-interface thread (on the thread that made the queue before the
// application recorded its user-interface thread). The handler, and Drain,
// take each node out of the scene with its children (or out of its parent
// when the scene no longer holds it) and drop the queue's reference. A
// clear of the whole scene drains the queue first; so does the queue's end.
//
// Threads: Queue from any thread; Drain on the receiver's thread (or while
// the scene is being cleared or destroyed).

#include "platform/messaging/MessageReceiver.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class CNode;
class CSceneGraph;

class CNodeReleaseQueue
{
public:
    static constexpr uint32_t kReleaseMessage = 0x0400 + 613;

    explicit CNodeReleaseQueue(CSceneGraph& scene);
    ~CNodeReleaseQueue();
    CNodeReleaseQueue(const CNodeReleaseQueue&) = delete;
    CNodeReleaseQueue& operator=(const CNodeReleaseQueue&) = delete;

    // Null nodes and nodes already waiting are passed over.
    void Queue(const std::vector<CNode*>& nodes);
    // Releases everything waiting now; how many nodes went.
    int32_t Drain();
    std::size_t GetPendingCount() const;

private:
    CSceneGraph& m_scene;
    mutable std::mutex m_lock;   // guards m_nodes and m_posted
    std::vector<CNode*> m_nodes;
    bool m_posted = false;
    std::unique_ptr<orvia::MessageReceiver> m_receiver;   // last: detached first
};
