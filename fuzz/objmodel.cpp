// Fuzz target: the Wavefront model reader, as a model file an operator
// loads reaches it, with its validation and the normals every loaded model
// gets.
//
// Input: one byte giving the expected material count (the count a stored
// object records; 0 for a first import), then the bytes of an ".obj" file.
// The model lies in the private folder beside "lib.mtl", a small library a
// "mtllib lib.mtl" statement of the input reads.
//
// Checked besides crashes, hangs and over-allocation:
// - a read model has vertices, triangles and groups;
// - every triangle a group lists exists;
// - with no expected count, every group's material exists;
// - once validated, every vertex index of every triangle names a vertex,
//   and after the smoothing every normal index lies inside the normals.

#include "FuzzSupport.h"

#include "models3d/mesh/MeshModel.h"
#include "models3d/mesh/ModelGeometry.h"
#include "models3d/mesh/ModelValidation.h"
#include "models3d/wavefront/ObjReader.h"
#include "platform/prompt/PromptCollector.h"

#include <QString>

#include <string>

using orvia::fuzz::Fail;

namespace {

QString g_modelPath;

const char kLibrary[] = "newmtl red\nKd 1 0 0\nNs 500\nd 0.5\nmap_Kd .\\missing.jpg\nnewmtl blue\nKd 0 0 1\n";

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    g_modelPath = QString::fromStdString(orvia::fuzz::PrivatePath("model.obj"));
    orvia::fuzz::WriteFile(orvia::fuzz::PrivatePath("lib.mtl"),
                           {reinterpret_cast<const uint8_t*>(kLibrary), sizeof kLibrary - 1});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvia::fuzz::ByteReader reader({data, size});
    const uint32_t expected = reader.Byte() % 8;
    const auto rest = reader.Take(size);
    orvia::PromptCollector prompts;
    auto model = orvia::ReadObjModelText(g_modelPath, std::string(reinterpret_cast<const char*>(rest.data()), rest.size()),
                                         expected, nullptr);
    if (!model) {
        orvia::fuzz::Note("refused: no vertices, triangles or groups");
        return 0;
    }
    if (model->vertexCount == 0 || model->triangles.empty() || model->groups.empty())
        Fail("a model without vertices, triangles or groups was read");
    for (const auto& group : model->groups) {
        for (const uint32_t t : group->triangles) {
            if (t >= model->TriangleCount())
                Fail("group %s lists triangle %u of %u", group->name.c_str(), t, model->TriangleCount());
        }
        if (expected == 0 && !model->GroupMaterial(*group))
            Fail("group %s names material %u of %u", group->name.c_str(), group->material, model->MaterialCount());
    }
    if (!orvia::ValidateModel(*model))
        return 0;
    for (const orvia::MeshTriangle& t : model->triangles) {
        for (const uint32_t v : t.vertex) {
            if (!model->IsVertexIndex(v))
                Fail("vertex index %u kept past validation (%u vertices)", v, model->vertexCount);
        }
    }
    orvia::ComputeFacetNormals(*model);
    orvia::SmoothVertexNormals(*model, 15.0f);
    orvia::UnitizeModel(*model);
    for (const orvia::MeshTriangle& t : model->triangles) {
        for (const uint32_t n : t.normal) {
            if (size_t{n} * 3 + 2 >= model->normals.size())
                Fail("normal index %u outside %zu normal floats", n, model->normals.size());
        }
    }
    orvia::fuzz::Note("read: %u vertices, %u triangles, %u groups, %zu prompts", model->vertexCount,
                      model->TriangleCount(), model->GroupCount(), prompts.Count());
    return 0;
}
