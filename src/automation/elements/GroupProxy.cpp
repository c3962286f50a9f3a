#include "automation/elements/GroupProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"
#include "document/TimelineDoc.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

namespace orvia::automation {

namespace {

using GroupP = CGroupProxy;

CDispatchMap MakeGroupMap()
{
    CDispatchMap map(&CElementProxy::Map());
    AddMethod<GroupP>(map, "AddNode", {VT_VARIANT}, VT_BOOL,
                      [](GroupP& p, DispatchCall& c) { return Variant::FromBool(p.AddNode(c.Arg(0))); });
    return map;
}

// The node of `scene` that a script's argument names: a name, or an id.
CNode* NamedNode(CSceneGraph& scene, const Variant& which)
{
    switch (which.BaseType()) {
    case VT_BSTR:
        return which.String().isEmpty() ? nullptr : scene.FindNodeW(which.String(), nullptr);
    case VT_I2:
    case VT_I4:
        return scene.GetNodeById(static_cast<int32_t>(which.Int64()));
    default:
        return nullptr;
    }
}

} // namespace

const CDispatchMap& CGroupProxy::Map()
{
    static const CDispatchMap map = MakeGroupMap();
    return map;
}

bool CGroupProxy::AddNode(const Variant& which)
{
    const Variant& value = which.IsByRef() && which.ByRef() ? *which.ByRef() : which;
    return RunMember(this, "CGroupProxy::AddNode", EntryLine("CGroupProxy::AddNode", this), [&] {
        bool added = false;
        ReachElement([&](CPrimitive*, CNode* group) {
            CSceneGraph* scene = group ? group->GetScene() : nullptr;
            auto* document = scene ? dynamic_cast<CTimelineDoc*>(scene->GetDocument()) : nullptr;
            CNode* node = scene ? NamedNode(*scene, value) : nullptr;
            if (document && node)
                added = document->AddNodeToGroup(group, node, scene);
        });
        return added;
    });
}

} // namespace orvia::automation
