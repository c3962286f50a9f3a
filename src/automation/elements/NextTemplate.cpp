#include "automation/elements/NextTemplate.h"

#include "automation/elements/ElementProxy.h"
#include "automation/elements/ElementProxyFactory.h"
#include "scene/graph/SceneGraph.h"

namespace orvia::automation {

CDispatchObject* NextTemplateProxy(CSceneGraph& scene, const CPrimitive* owner, int32_t region)
{
    CSceneGraph::TemplateList list;
    scene.CollectTemplates(list, nullptr, 0);
    const std::size_t count = list.size();
    std::size_t at = count;
    for (std::size_t i = 0; i < count; ++i) {
        if (list[i].owner == owner && list[i].region == region) {
            at = i;
            break;
        }
    }
    // A template the list lacks starts from the first.
    const std::size_t next = at == count ? 0 : (at + 1) % count;
    if (count == 0 || next == at)
        return nullptr;
    const CSceneGraph::TemplateEntry& entry = list[next];
    // A 3D template as a whole (-1), a text window's field by its number
    // (index 0 is field 1).
    return CreateElementProxy(entry.region > 0 ? entry.region - 1 : -1, entry.owner, nullptr);
}

} // namespace orvia::automation
