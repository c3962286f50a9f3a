#include "app/Templates3DViews.h"

#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "templates3d/template/Template3D.h"

namespace orvia {

C3DTemplate* CTemplates3DViews::TemplateOfNode(CNode& node)
{
    return C3DTemplate::FromNode(&node);
}

bool CTemplates3DViews::HitTextArea(C3DTemplate& active, int32_t x, int32_t y)
{
    return active.HitsTextArea(x, y);
}

int32_t CTemplates3DViews::ReplaceFont(CSceneGraph& scene, const EFFPAR& effects, const LOGFONTA& font)
{
    int32_t changed = 0;
    for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node)) {
        CPrimitive* primitive = node->GetPrimitive();
        if (!primitive || primitive->GetTypeId() != ptype::Template3D)
            continue;
        auto* target = static_cast<C3DTemplate*>(primitive);
        if (!target->GetEffectRecord().SameGuid(effects))
            continue;
        target->ApplyDefaultFont(font);
        ++changed;
    }
    return changed;
}

bool CTemplates3DViews::ShiftTemplateRow(C3DTemplate& active, int32_t direction, bool withFollowingLines)
{
    return active.NudgeLine(direction, withFollowingLines);
}

} // namespace orvia
