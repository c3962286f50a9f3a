#include "automation/appproxies/SceneNodeResolver.h"

#include "platform/dispatch/Variant.h"
#include "scene/graph/SceneGraph.h"

namespace orvia::automation {

CNode* ResolveSceneNode(const CSceneGraph* scene, const Variant& which)
{
    Variant plain;
    if (!scene || Failed(which.CopyDeref(&plain)))
        return nullptr;
    switch (plain.Type()) {
    case VT_I2:
    case VT_I4: {
        int64_t position = plain.Int64();
        if (position < 0)
            return nullptr;
        CNode* node = scene->GetNextNode(nullptr);
        for (; node && position > 0; --position)
            node = scene->GetNextNode(node);
        return node;
    }
    case VT_BSTR:
        return plain.String().isEmpty() ? nullptr : scene->FindNodeW(plain.String(), nullptr);
    default:
        return nullptr;
    }
}

} // namespace orvia::automation
