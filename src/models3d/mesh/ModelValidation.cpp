#include "models3d/mesh/ModelValidation.h"

#include "models3d/mesh/MeshModel.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"

namespace orvia {

void ShowModelMessage(const MeshModel* model, const QString& text)
{
    PromptRequest request;
    request.text = (model && !model->path.isEmpty()) ? QStringLiteral("%1\nObject = %2").arg(text, model->path)
                                                     : text;
    request.buttons = PromptButtons::OK;
    orvia::ServiceOrDefault<PromptService>().Prompt(request);
}

namespace {

struct IndexFaults
{
    bool vertex = false;
    bool normal = false;
};

// Neutralises the wrong indices of one triangle, noting what was wrong.
void CheckTriangle(const MeshModel& model, MeshTriangle& triangle, IndexFaults& faults)
{
    const uint32_t base = model.FirstIndex();
    bool wrongVertex = false;
    for (int c = 0; c < 3; ++c) {
        if (!model.IsVertexIndex(triangle.vertex[c]))
            wrongVertex = true;
        if (model.HasNormals() && !model.IsNormalIndex(triangle.normal[c])) {
            faults.normal = true;
            triangle.normal[c] = base;
        }
        if (!model.IsTexCoordIndex(triangle.texCoord[c]))
            triangle.texCoord[c] = base;
    }
    if (wrongVertex) {
        faults.vertex = true;
        for (int c = 0; c < 3; ++c)
            triangle.vertex[c] = base;
    }
}

} // namespace

bool ValidateModel(MeshModel& model)
{
    if (model.triangles.empty() || model.vertexCount == 0 || model.vertices.empty()) {
        ShowModelMessage(&model, QStringLiteral("3D model doesn't have triangles"));
        return false;
    }
    IndexFaults faults;
    for (const auto& group : model.groups) {
        for (const uint32_t t : group->triangles) {
            if (t < model.triangles.size())
                CheckTriangle(model, model.triangles[t], faults);
        }
    }
    // Triangles no group lists are drawn by nobody, but the smoothing and
    // the depth-sort tree walk every triangle: they must be sound too.
    IndexFaults unlisted;
    for (MeshTriangle& triangle : model.triangles)
        CheckTriangle(model, triangle, unlisted);
    if (faults.normal)
        ShowModelMessage(&model, QStringLiteral("Wrong normal index"));
    if (faults.vertex)
        ShowModelMessage(&model, QStringLiteral("Wrong vertex index"));
    return true;
}

} // namespace orvia
