// The transition proxy's activation, its nodes and its GPI input.

#include "automation/transitionproxies/TransitionProxy.h"

#include "automation/AutomationMember.h"
#include "automation/nodeproxy/NodeProxy.h"
#include "automation/sceneproxy/SceneProxy.h"
#include "document/ports/TransitionGpi.h"
#include "document/transformevents/TransformEvent.h"
#include "platform/dispatch/Variant.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneLock.h"
#include "scene/node/Node.h"

namespace orvia::automation {

void CTransitionProxy::Activate()
{
    RunMember(this, "CTransitionProxy::Activate", EntryLine("CTransitionProxy::Activate", this), [&] {
        Use([&](CSceneGraph* scene, CTransformEvent& transition) {
            CSceneProxy* sceneProxy = m_sceneProxy;
            if (!scene || !sceneProxy)
                return;
            // A pending pause is released first, as the scene's ReleasePause does.
            sceneProxy->ReleasePause();
            // A refused lock (another thread upgrading at the same time, logged
            // by the lock) leaves the transition as it was.
            SceneLock::Guard guard(scene->GetSceneLock());
            if (guard)
                scene->ActivateTransform(transition.GetName(), CSceneGraph::kRefreshViews);
        });
    });
}

void CTransitionProxy::AddNodeByID(int32_t id)
{
    RunMember(this, "CTransitionProxy::AddNodeByID",
              EntryLine("CTransitionProxy::AddNodeByID", this, QString::asprintf(",iNodeID=%d", id)), [&] {
                  Use([&](CSceneGraph* scene, CTransformEvent& transition) {
                      CNode* node = scene && id >= 0 ? scene->GetNodeById(id) : nullptr;
                      // The node's new transformation of this name lists it
                      // in the transition and becomes its active one.
                      if (node)
                          node->AddTransformation(transition.GetName(), false, nullptr, 0);
                  });
              });
}

void CTransitionProxy::AddNode(const Variant& which)
{
    RunMember(this, "CTransitionProxy::AddNode", EntryLine("CTransitionProxy::AddNode", this), [&] {
        Variant plain;
        if (Failed(which.CopyDeref(&plain)))
            return;
        switch (plain.Type()) {
        case VT_I2:
        case VT_I4:
            AddNodeByID(static_cast<int32_t>(plain.Int64()));
            return;
        case VT_BSTR: {
            int32_t id = -1;
            Use([&](CSceneGraph* scene, CTransformEvent&) {
                CNode* node = scene ? scene->FindNodeW(plain.String(), nullptr) : nullptr;
                id = node ? node->GetId() : -1;
            });
            if (id >= 0)
                AddNodeByID(id);
            return;
        }
        case VT_DISPATCH: {
            auto* proxy = dynamic_cast<CNodeProxy*>(DispatchOf(plain));
            int32_t id = -1;
            if (proxy)
                proxy->WithNode([&](CNode& node) { id = node.GetId(); });
            if (id >= 0)
                AddNodeByID(id);
            return;
        }
        default:
            return;
        }
    });
}

bool CTransitionProxy::SetGPI(int32_t gpi)
{
    return RunMember(this, "CTransitionProxy::SetGPI",
                     EntryLine("CTransitionProxy::SetGPI", this, QString::asprintf(",iGPI=%d", gpi)), [&] {
                         bool changed = false;
                         Use([&](CSceneGraph* scene, CTransformEvent& transition) {
                             using Pin = ITransitionGpi::PinState;
                             ITransitionGpi* pins = Service<ITransitionGpi>();
                             const int32_t old = transition.GetGPI();
                             const Pin newPin = pins && gpi >= 0 ? pins->GetPinState(gpi) : Pin::kNone;
                             const Pin oldPin = pins && old >= 0 ? pins->GetPinState(old) : Pin::kNone;
                             // An output pin cannot start it; the pin it has
                             // already is no change.
                             if (newPin == Pin::kOutput || (oldPin != Pin::kNone && old == gpi))
                                 return;
                             if (oldPin != Pin::kNone)
                                 transition.ReleaseGPI(scene);
                             transition.SetGPI(gpi < 0 ? -1 : gpi);
                             if (newPin != Pin::kNone)
                                 transition.AssignGPI(scene);
                             if (scene)
                                 NotifyFirstNode(*scene);
                             changed = true;
                         });
                         return changed;
                     });
}

} // namespace orvia::automation
