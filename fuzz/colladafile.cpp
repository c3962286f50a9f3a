// Fuzz target: the COLLADA import, as a ".dae" file an operator opens
// reaches it: the document read, the visual scene walked into a scene with
// its default camera and lights, geometry, materials, cameras, lights,
// groups and animations made.
//
// Input: the bytes of a ".dae" file.
//
// Checked besides crashes, hangs and over-allocation:
// - every node the import made is in the scene;
// - every mesh it made passed its model's checks: every triangle a group
//   lists exists and every vertex index names a vertex;
// - at most seven lights hold slots.

#include "FuzzSupport.h"

#include "models3d/cameras_lights/CameraLightRegistration.h"
#include "models3d/collada/ColladaImporter.h"
#include "models3d/collada/ColladaPrimitive.h"
#include "models3d/mesh/MeshModel.h"
#include "models3d/ports/ColladaCanvas.h"
#include "models3d/primitive/MeshPrimitiveRegistration.h"
#include "platform/prompt/PromptCollector.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include <QString>

#include <memory>
#include <string>

using orvia::fuzz::Fail;

namespace {

std::string g_path;

// The scene's canvas: nodes added at the top level.
class FuzzCanvas : public orvia::IColladaCanvas
{
public:
    explicit FuzzCanvas(CSceneGraph& scene) : m_scene(scene) {}
    CSceneGraph* GetCurrentScene() override { return &m_scene; }
    CNode* CreateNode(std::unique_ptr<CPrimitive> primitive, const QString& name) override
    {
        auto* node = new CNode(primitive.release(), nullptr, true);
        node->SetName(name);
        node->AddRef();
        const bool added = m_scene.AddLink(node, nullptr, -1, true) >= 0;
        node->Release();
        return added ? node : nullptr;
    }
    void RecordNodeAdded(CNode*) override {}
    void CameraReplaced(CNode*) override {}

private:
    CSceneGraph& m_scene;
};

void CheckModel(const C3DColladaPrimitive& primitive)
{
    const orvia::MeshModel* model = primitive.GetModel();
    if (!model)
        Fail("an imported mesh has no model");
    for (const auto& group : model->groups) {
        for (const uint32_t t : group->triangles) {
            if (t >= model->TriangleCount())
                Fail("group %s lists triangle %u of %u", group->name.c_str(), t, model->TriangleCount());
        }
    }
    for (const orvia::MeshTriangle& t : model->triangles) {
        for (const uint32_t v : t.vertex) {
            if (!model->IsVertexIndex(v))
                Fail("vertex index %u of %u vertices kept", v, model->vertexCount);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    orvia::RegisterCameraAndLightPrimitives();
    orvia::RegisterMeshPrimitives();
    g_path = orvia::fuzz::PrivatePath("scene.dae");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvia::fuzz::WriteFile(g_path, {data, size});
    orvia::PromptCollector prompts;
    CSceneGraph scene(true);
    FuzzCanvas canvas(scene);
    const CColladaImporter importer(QString::fromStdString(g_path), &canvas);
    orvia::fuzz::Note(importer.Imported() ? "imported %zu nodes, %zu warnings" : "refused",
                      importer.CreatedNodes().size(), importer.Warnings().size());
    for (CNode* node : importer.CreatedNodes()) {
        if (!scene.ContainsNode(node))
            Fail("an imported node is not in the scene");
        if (const auto* mesh = dynamic_cast<const C3DColladaPrimitive*>(node->GetPrimitive()))
            CheckModel(*mesh);
    }
    if (scene.GetLightCount() > CSceneGraph::kMaxLightIndex)
        Fail("%d lights hold slots", scene.GetLightCount());
    return 0;
}
