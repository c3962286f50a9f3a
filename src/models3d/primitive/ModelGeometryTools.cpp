#include "models3d/primitive/ModelGeometryTools.h"

#include "models3d/mesh/MeshModel.h"
#include "models3d/mesh/MeshVertexBuffer.h"
#include "models3d/mesh/ModelGeometry.h"
#include "models3d/mesh/ModelMerge.h"
#include "models3d/primitive/3DObjectPrimitive.h"
#include "models3d/primitive/StudioPrimitive.h"
#include "models3d/primitive/WavefrontPrimitive.h"
#include "render/3DObjectVBO.h"
#include "scene/primitive/PrimitiveTypes.h"

namespace orvia {

bool StripifyModel(C3DObjectPrimitive& object)
{
    MeshVertexBuffer* buffer = object.GetVertexBuffer();
    if (!buffer)
        return false;
    object.SetTriangleStrip(true);
    buffer->Buffer().SetStripWanted(true);
    // An unloaded buffer strips its groups when it is loaded.
    buffer->Buffer().Stripify();
    return true;
}

bool ChangeSmoothingAngle(C3DObjectPrimitive& object, float degrees)
{
    if (object.GetSmoothingAngle() == degrees)
        return false;
    object.SetSmoothingAngle(degrees);
    if (object.GetModel())
        SmoothVertexNormals(*object.GetModel(), degrees);
    if (object.GetVertexBuffer())
        object.CreateVertexBuffer();
    return true;
}

bool CanSplitModelType(int32_t type)
{
    return type == ptype::WavefrontObject || type == ptype::StudioObject;
}

std::unique_ptr<C3DObjectPrimitive> MakeGroupPart(const C3DObjectPrimitive& object, const MeshGroup& group)
{
    const MeshModel* model = object.GetModel();
    if (!model || !CanSplitModelType(object.GetTypeId()))
        return nullptr;
    std::unique_ptr<MeshModel> part = ExtractGroup(*model, group);
    if (!part)
        return nullptr;
    std::unique_ptr<C3DObjectPrimitive> made;
    if (object.GetTypeId() == ptype::WavefrontObject)
        made = std::make_unique<CWavefrontPrimitive>();
    else
        made = std::make_unique<C3DStudioPrimitive>();
    made->SetSmoothingAngle(object.GetSmoothingAngle());
    made->AttachModel(std::move(part));
    if (!made->FinishLoad())
        return nullptr;
    return made;
}

std::unique_ptr<C3DObjectPrimitive> JoinParts(const std::vector<const C3DObjectPrimitive*>& parts)
{
    auto joined = std::make_unique<MeshModel>();
    joined->indexBase = 0;
    bool any = false;
    float smoothing = 0.0f;
    for (const C3DObjectPrimitive* part : parts) {
        if (!part || !part->GetModel())
            continue;
        if (!any)
            smoothing = part->GetSmoothingAngle();
        MergeModel(*joined, *part->GetModel(), part->GetModel()->indexBase != 0);
        any = true;
    }
    if (!any || joined->triangles.empty())
        return nullptr;
    auto made = std::make_unique<C3DStudioPrimitive>();
    made->SetSmoothingAngle(smoothing);
    made->AttachModel(std::move(joined));
    if (!made->FinishLoad())
        return nullptr;
    return made;
}

} // namespace orvia
