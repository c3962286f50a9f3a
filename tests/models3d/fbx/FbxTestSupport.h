#pragma once

// Helpers of the FBX tests: a canvas host that links the import's nodes
// into a scene with the real camera and lights, an import whose FBX scene
// is built in code, and small FBX scene builders.

#include "models3d/cameras_lights/CameraLightRegistration.h"
#include "models3d/fbx/FBXParser.h"
#include "models3d/fbx/FbxScene.h"
#include "models3d/fbx/FbxTime.h"
#include "models3d/ports/FbxImportHost.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/AnsweringPresenter.h"
#include "support/scene/FakePropertyManager.h"
#include "support/scene/SceneTestSupport.h"
#include "platform/threads/UiThread.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orvia::test::fbxtest {

using namespace orvia::fbx;

class CanvasHost : public IFbxImportHost
{
public:
    explicit CanvasHost(CSceneGraph* target) : scene(target) {}
    CSceneGraph* GetTargetScene() override { return scene; }
    CNode* CreateNode(CPrimitive* primitive, const std::string& name, int32_t start, int32_t end) override
    {
        auto* node = new CNode(primitive, scene, true);
        node->SetNameA(name);
        if (start >= 0) {
            node->SetStartFrame(start, false);
        }
        if (end >= 0) {
            node->SetEndFrame(end, false, false);
        }
        if (scene->AddLink(node, nullptr, -1, true) < 0) {
            return nullptr;
        }
        created.push_back(node);
        return node;
    }
    bool LinkNodes(CNode* parent, CNode* child, CSceneGraph*) override
    {
        links.emplace_back(parent->GetName(), child->GetName());
        return parent->AddChild(child);
    }
    void UpdateAllViews(uint32_t hint, CNode*) override { hints.push_back(hint); }
    void ShowOptions(Options& options) override
    {
        shown.push_back(options);
        options.scaleToCanvasRate = scale;
    }
    std::string GetLogFolder() override { return logFolder; }
    double GetCanvasRate(CSceneGraph*) override { return canvasRate; }

    CSceneGraph* scene;
    std::vector<CNode*> created;
    std::vector<std::pair<std::string, std::string>> links;
    std::vector<uint32_t> hints;
    std::vector<Options> shown;
    bool scale = false;
    std::string logFolder;
    double canvasRate = 0.0;
};

// An import whose file is a scene built by the test.
class BuiltImport : public CFBXParser
{
public:
    BuiltImport(std::function<void(FbxScene&)> build, std::string name = "built.fbx")
        : CFBXParser(std::move(name)), m_build(std::move(build))
    {
    }
    bool failCreation = false;

protected:
    std::shared_ptr<FbxScene> CreateSdkScene() override
    {
        return failCreation ? nullptr : CFBXParser::CreateSdkScene();
    }
    bool InitializeImporter(FbxScene& scene) override
    {
        if (m_build) {
            m_build(scene);
        }
        return true;
    }

private:
    std::function<void(FbxScene&)> m_build;
};

// A node under `parent` of the kind.
inline FbxNode& Add(FbxNode& parent, const std::string& name, AttributeType type)
{
    FbxNode* node = parent.AddChild(std::make_unique<FbxNode>(name));
    node->SetAttributeType(type);
    return *node;
}

// A square of one quad (or two triangles with `triangles`).
inline void Square(FbxNode& node, bool triangles = false)
{
    FbxMeshData& mesh = node.Mesh();
    mesh.controlPoints = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    if (triangles) {
        mesh.polygons = {{0, 1, 2}, {0, 2, 3}};
        mesh.normals.assign(6, {0, 0, 1});
    } else {
        mesh.polygons = {{0, 1, 2, 3}};
        mesh.normals.assign(4, {0, 0, 1});
    }
}

inline int64_t Frame(int64_t frame, double rate = 30.0)
{
    return TimeFromFrame(frame, rate);
}

// A scene with the real camera and lights ("Camera", "Global Light",
// "Light 1"), the host installed and prompts answered.
class FbxSceneTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        orvia::RegisterCameraAndLightPrimitives();
        ASSERT_TRUE(UiThread::Initialize());
        scene = std::make_unique<CSceneGraph>(false);
        scene->SetPropertyManager(&properties);
        scene->CreateDefaultContent();
        host = std::make_unique<CanvasHost>(scene.get());
        hostSlot = std::make_unique<ScopedService<IFbxImportHost>>(host.get());
        orvia::ServiceOrDefault<PromptService>().SetPresenter(prompts);
    }
    void TearDown() override
    {
        orvia::ServiceOrDefault<PromptService>().SetPresenter(nullptr);
        hostSlot.reset();
        host.reset();
        scene.reset();
        for (int32_t type : {ptype::OrthographicCamera, ptype::PerspectiveCamera, ptype::ColladaCamera,
                             ptype::CameraTarget, ptype::GlobalLight, ptype::DirectionalLight,
                             ptype::PositionalLight, ptype::SpotLight, ptype::ColladaDirectionalLight,
                             ptype::ColladaSpotLight}) {
            orvia::ServiceOrDefault<PrimitiveFactory>().Register(type, nullptr);
        }
        SceneTest::TearDown();
    }
    void Import(std::function<void(FbxScene&)> build, bool failCreation = false)
    {
        BuiltImport import(std::move(build));
        import.failCreation = failCreation;
        import.Import();
        errors = import.GetErrorCount();
    }
    CNode* Node(const std::string& name) const { return scene->FindNode(name, nullptr); }

    ListTransformEventsScope events;
    FakePropertyManager properties;
    std::unique_ptr<CSceneGraph> scene;
    std::unique_ptr<CanvasHost> host;
    std::unique_ptr<ScopedService<IFbxImportHost>> hostSlot;
    std::shared_ptr<AnsweringPresenter> prompts = std::make_shared<AnsweringPresenter>(1);
    int32_t errors = 0;
};

} // namespace orvia::test::fbxtest
