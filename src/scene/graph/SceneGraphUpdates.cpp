// CSceneGraph: holding and releasing the updates of its primitives. While
// the scene holds updates, a primitive keeps what it is handed
// (CPrimitive::DeferUpdate); releasing applies every pending update
// (CPrimitive::ApplyPendingUpdate) and lifts the hold. A scene that does not
// hold its updates applies them at the start of each rendered frame, so that
// a change made on air (an image loaded into its double buffer) is swapped in
// between frames, never while a frame is drawn.

#include "scene/graph/SceneGraph.h"

#include "platform/log/Logger.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

int32_t CSceneGraph::HoldUpdates()
{
    SetHoldingUpdates(true);
    return 0;
}

int32_t CSceneGraph::ReleaseUpdates()
{
    try {
        ApplyPendingUpdates();
        SetHoldingUpdates(false);
    } catch (...) {
        CLogger::Instance().Log(15, "Main", "CSceneGraph::ReleaseUpdates caught exception");
    }
    return 0;
}

int32_t CSceneGraph::ApplyPendingUpdates()
{
    int32_t applied = 0;
    for (CNode* node = NextIn(m_nodes, nullptr); node; node = NextIn(m_nodes, node)) {
        CPrimitive* primitive = node->GetPrimitive();
        if (primitive && primitive->HasPendingUpdate()) {
            primitive->ApplyPendingUpdate();
            ++applied;
        }
    }
    return applied;
}
