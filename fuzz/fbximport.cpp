// Fuzz target: an FBX file as the FBX import reads it, through assimp into
// the FBX scene layer, turned to the system's axes and units, with its
// meshes triangulated, then stored in the scene's record form and read
// back.
//
// Input: the bytes of an FBX file (binary or text).
//
// Checked besides crashes, hangs and over-allocation:
// - a refused file gives an error text;
// - after triangulation no polygon has more than three corners, and every
//   corner's control point lies in the mesh (or is marked missing);
// - the stored form of the scene reads back and stores to the same bytes.

#include "FuzzSupport.h"

#include "models3d/fbx/FbxAssimpReader.h"
#include "models3d/fbx/FbxSceneRecord.h"

#include <functional>

using orvia::fuzz::Fail;
using namespace orvia::fbx;

namespace {

void CheckMeshes(FbxNode& node, int depth)
{
    if (node.GetAttributeType() == AttributeType::Mesh) {
        FbxMeshData& mesh = node.Mesh();
        if (mesh.HasLargerPolygons()) {
            mesh.Triangulate();
        }
        for (int32_t p = 0; p < mesh.PolygonCount(); ++p) {
            if (mesh.PolygonSize(p) > 3) {
                Fail("polygon %d of %s has %d corners after triangulation", p, node.GetName().c_str(),
                     mesh.PolygonSize(p));
            }
            for (int32_t c = 0; c < mesh.PolygonSize(p); ++c) {
                const int32_t point = mesh.PolygonVertex(p, c);
                if (point >= static_cast<int32_t>(mesh.controlPoints.size())) {
                    Fail("corner %d of polygon %d names control point %d of %zu", c, p, point,
                         mesh.controlPoints.size());
                }
            }
        }
    }
    for (int32_t i = 0; i < node.GetChildCount() && depth < FbxSceneRecord::kMaxDepth; ++i) {
        CheckMeshes(*node.GetChild(i), depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FbxScene scene;
    std::string error;
    if (!FbxAssimpReader::Read({data, size}, scene, error)) {
        if (error.empty()) {
            Fail("a refused file gave no error text");
        }
        orvia::fuzz::Note("refused: %s", error.c_str());
        return 0;
    }
    scene.ConvertAxisSystem(kSystemAxes);
    scene.ConvertUnit();
    CheckMeshes(scene.Root(), 0);
    const std::vector<uint8_t> stored = FbxSceneRecord::Write(scene);
    const std::unique_ptr<FbxScene> back = FbxSceneRecord::Read(stored);
    if (FbxSceneRecord::Write(*back) != stored) {
        Fail("the stored scene of %zu bytes does not store back the same", stored.size());
    }
    orvia::fuzz::Note("read: %d top nodes, %zu takes, %zu stored bytes", scene.Root().GetChildCount(),
                      scene.GetTakeNames().size(), stored.size());
    return 0;
}
