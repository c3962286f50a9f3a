// Fuzz target: the FBX import into the canvas, as an ".fbx" file an operator
// opens reaches it (CFBXParser::Import, src/models3d/fbx/FBXParser.h): the
// file read through assimp into the FBX scene layer, its takes made
// transformations of the scene, its times scaled to the canvas's rate, its
// groups, meshes (geometry, materials, textures), cameras with their targets
// and lights made nodes of a scene with its default camera and lights, their
// parents linked and their curves turned into keys.
//
// Input: the bytes of an FBX file (binary or text). The canvas runs at 25
// frames per second and the options ask for scaling, so that a file of
// another rate has its times scaled.
//
// Checked besides crashes, hangs and over-allocation:
// - the import runs to its end; a file that cannot be read is counted as an
//   error;
// - every node the host made is in the scene, and no node of the scene is
//   its own ancestor;
// - at most seven lights hold slots.

#include "FuzzSupport.h"

#include "models3d/cameras_lights/CameraLightRegistration.h"
#include "models3d/fbx/FBXParser.h"
#include "models3d/ports/FbxImportHost.h"
#include "models3d/primitive/MeshPrimitiveRegistration.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include <cstdint>
#include <string>
#include <vector>

using orvia::fuzz::Fail;

namespace {

constexpr double kCanvasRate = 25.0;

std::string g_path;

// The active canvas view: nodes linked at the top of its scene, the options
// answered with scaling to the canvas's rate.
class FuzzCanvas : public orvia::IFbxImportHost
{
public:
    explicit FuzzCanvas(CSceneGraph& scene) : m_scene(scene) {}
    CSceneGraph* GetTargetScene() override { return &m_scene; }
    CNode* CreateNode(CPrimitive* primitive, const std::string& name, int32_t start, int32_t end) override
    {
        auto* node = new CNode(primitive, &m_scene, true);
        node->SetNameA(name);
        if (start >= 0)
            node->SetStartFrame(start, false);
        if (end >= 0)
            node->SetEndFrame(end, false, false);
        if (m_scene.AddLink(node, nullptr, -1, true) < 0)
            return nullptr;
        created.push_back(node);
        return node;
    }
    bool LinkNodes(CNode* parent, CNode* child, CSceneGraph*) override { return parent->AddChild(child); }
    void UpdateAllViews(uint32_t, CNode*) override {}
    void ShowOptions(Options& options) override { options.scaleToCanvasRate = true; }
    std::string GetLogFolder() override { return {}; }
    double GetCanvasRate(CSceneGraph*) override { return kCanvasRate; }

    std::vector<CNode*> created;

private:
    CSceneGraph& m_scene;
};

void CheckNoCycles(const CSceneGraph& scene)
{
    int32_t count = 0;
    for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node))
        ++count;
    for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node)) {
        int32_t steps = 0;
        for (const CNode* at = node->GetParent(); at; at = at->GetParent()) {
            if (++steps > count)
                Fail("an imported node is its own ancestor");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    orvia::RegisterCameraAndLightPrimitives();
    orvia::RegisterMeshPrimitives();
    g_path = orvia::fuzz::PrivatePath("scene.fbx");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvia::fuzz::WriteFile(g_path, {data, size});
    orvia::PromptCollector prompts;
    CSceneGraph scene(true);
    FuzzCanvas canvas(scene);
    orvia::ScopedService<orvia::IFbxImportHost> host(&canvas);
    CFBXParser import(g_path);
    import.Import();
    orvia::fuzz::Note("%zu nodes made, %d errors, %d warnings", canvas.created.size(), import.GetErrorCount(),
                      import.GetWarningCount());
    if (!import.IsFinished())
        Fail("the import of a scene with its canvas did not run to its end");
    for (CNode* node : canvas.created) {
        if (!scene.ContainsNode(node))
            Fail("an imported node is not in the scene");
    }
    CheckNoCycles(scene);
    if (scene.GetLightCount() > CSceneGraph::kMaxLightIndex)
        Fail("%d lights hold slots", scene.GetLightCount());
    return 0;
}
