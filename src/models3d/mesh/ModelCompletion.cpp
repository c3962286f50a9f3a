#include "models3d/mesh/ModelCompletion.h"

#include "models3d/mesh/MeshModel.h"
#include "models3d/mesh/ModelGeometry.h"
#include "models3d/mesh/ModelValidation.h"
#include "models3d/wavefront/ObjReader.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"

#include <algorithm>

namespace orvia {

bool CompleteModel(MeshModel& model, float smoothingAngle, bool unitize)
{
    model.AssignLayerGroups();
    if (!ValidateModel(model)) {
        PromptRequest request;
        request.text = QStringLiteral("Error loading 3D object from file!");
        request.icon = PromptIcon::Warning;
        orvia::ServiceOrDefault<PromptService>().Prompt(request);
        return false;
    }
    if (unitize)
        UnitizeModel(model);
    ComputeFacetNormals(model);
    SmoothVertexNormals(model, smoothingAngle);
    // Entry 0 is what a corner without normal reads: no direction.
    std::fill_n(model.normals.begin(), std::min<size_t>(3, model.normals.size()), 0.0f);
    return true;
}

std::unique_ptr<MeshModel> ReadWavefrontModel(const QString& path, uint32_t expectedMaterials,
                                              C3DObjectPrimitive* owner)
{
    std::unique_ptr<MeshModel> model = ReadObjModel(path, expectedMaterials, owner);
    if (!model) {
        PromptRequest request;
        request.text = QStringLiteral("Wavefront Object %1 could not be loaded!").arg(path);
        request.icon = PromptIcon::Error;
        orvia::ServiceOrDefault<PromptService>().Prompt(request);
    }
    return model;
}

std::unique_ptr<MeshModel> LoadWavefrontModel(const QString& path, uint32_t expectedMaterials,
                                              C3DObjectPrimitive* owner, float smoothingAngle, bool unitize)
{
    std::unique_ptr<MeshModel> model = ReadWavefrontModel(path, expectedMaterials, owner);
    if (!model || !CompleteModel(*model, smoothingAngle, unitize))
        return nullptr;
    return model;
}

} // namespace orvia
