// Fuzz target: the 3D Studio reader (ReadStudioFile) and the model built
// from what it read (BuildStudioModel), then completed as a loaded model is
// (CompleteModel), as a ".3ds" file given to the canvas reaches them.
//
// Input: the bytes of one file.
//
// Checked besides crashes, hangs and over-allocation:
// - every face of a read mesh names points of that mesh only in the
//   built model: each triangle's vertex indices lie in 1..vertex count;
// - every group's triangles lie in the model's triangles.

#include "FuzzSupport.h"

#include "models3d/mesh/MeshModel.h"
#include "models3d/mesh/ModelCompletion.h"
#include "models3d/studio/StudioFileReader.h"
#include "models3d/studio/StudioModel.h"

#include <string_view>

using orvia::fuzz::Fail;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvia::StudioFile file;
    if (!orvia::ReadStudioFile(std::string_view(reinterpret_cast<const char*>(data), size), &file))
        return 0;
    QString missing;
    std::unique_ptr<orvia::MeshModel> model = orvia::BuildStudioModel(QStringLiteral("/fuzz/model.3ds"), file,
                                                                      nullptr, &missing);
    if (!model)
        return 0;
    if (!orvia::CompleteModel(*model, orvia::kDefaultSmoothingAngle, false))
        return 0;
    for (const orvia::MeshTriangle& triangle : model->triangles)
        for (const uint32_t vertex : triangle.vertex)
            if (vertex != model->indexBase && !model->IsVertexIndex(vertex))
                Fail("a triangle names vertex %u of %u", vertex, model->vertexCount);
    for (const auto& group : model->groups)
        for (const uint32_t t : group->triangles)
            if (t >= model->TriangleCount())
                Fail("a group names triangle %u of %u", t, model->TriangleCount());
    return 0;
}
