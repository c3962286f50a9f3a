#include "automation/elements/NextTemplate.h"

#include "automation/elements/ElementProxy.h"
#include "automation/elements/ElementProxyFactory.h"
#include "automation/elements/RowBasedElementProxy.h"
#include "automation/elements/Template3DProxy.h"
#include "document/ports/InputState.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"

namespace orvia::automation {

namespace {

bool NextTemplateBackwards()
{
    const IInputState* keys = Service<IInputState>();
    return keys && keys->ShiftDown();
}

} // namespace

CDispatchObject* NextTemplateProxy(CSceneGraph& scene, const CPrimitive* owner, int32_t region)
{
    CSceneGraph::TemplateList list;
    scene.CollectTemplates(list, nullptr, 0);
    const std::size_t count = list.size();
    if (count == 0)
        return nullptr;
    std::size_t at = count;
    for (std::size_t i = 0; i < count; ++i) {
        if (list[i].owner == owner && list[i].region == region) {
            at = i;
            break;
        }
    }
    // A template the list lacks starts from the first (the last backwards).
    std::size_t next = 0;
    if (NextTemplateBackwards())
        next = at == count ? count - 1 : (at + count - 1) % count;
    else
        next = at == count ? 0 : (at + 1) % count;
    if (next == at)
        return nullptr;
    const CSceneGraph::TemplateEntry& entry = list[next];
    // A 3D template as a whole (-1), a text window's field by its number
    // (index 0 is field 1).
    CElementProxy* proxy = CreateElementProxy(entry.region > 0 ? entry.region - 1 : -1, entry.owner, nullptr);
    if (auto* field = dynamic_cast<CRowBasedElementProxy*>(proxy))
        field->SetActive();
    else if (auto* textTemplate = dynamic_cast<C3DTemplateProxy*>(proxy))
        textTemplate->SetActive();
    return proxy;
}

} // namespace orvia::automation
