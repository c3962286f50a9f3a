#pragma once

// Helpers of the COLLADA import tests: a canvas over a real scene (with the
// default camera and lights, the factory's mesh, camera and light kinds),
// COLLADA documents put together from their libraries and nodes, and the
// import of one document with the prompts it asked collected.

#include "models3d/cameras_lights/CameraLightRegistration.h"
#include "models3d/collada/ColladaImporter.h"
#include "models3d/ports/ColladaCanvas.h"
#include "models3d/primitive/MeshPrimitiveRegistration.h"
#include "platform/prompt/PromptCollector.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/TempDir.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvia::test::collada {

// The canvas: nodes keyed at frame 0 like inserted ones and added to the
// scene's top level.
class SceneCanvas : public IColladaCanvas
{
public:
    explicit SceneCanvas(CSceneGraph* scene) : m_scene(scene) {}

    CSceneGraph* GetCurrentScene() override { return m_scene; }
    CNode* CreateNode(std::unique_ptr<CPrimitive> primitive, const QString& name) override
    {
        if (!m_scene)
            return nullptr;
        auto* node = new CNode(primitive.release(), nullptr, true);
        node->SetName(name);
        for (int32_t attribute : {attr::XPosition, attr::YPosition, attr::ZPosition, attr::XRotation,
                                  attr::YRotation, attr::ZRotation})
            node->SetKeyFrame(attribute, 0, 0.0, -1, 1, nullptr, false);
        for (int32_t attribute : {attr::XScale, attr::YScale, attr::ZScale})
            node->SetKeyFrame(attribute, 0, 1.0, -1, 1, nullptr, false);
        node->AddRef();
        const bool added = m_scene->AddLink(node, nullptr, -1, true) >= 0;
        node->Release();
        if (added)
            created.push_back(node);
        return added ? node : nullptr;
    }
    void RecordNodeAdded(CNode* node) override { recorded.push_back(node); }
    void CameraReplaced(CNode* node) override { replacedCameras.push_back(node); }

    std::vector<CNode*> created;
    std::vector<CNode*> recorded;
    std::vector<CNode*> replacedCameras;

private:
    CSceneGraph* m_scene;
};

// A COLLADA document from its parts.
struct Document
{
    std::string tool = "FBX COLLADA exporter";
    std::string upAxis = "Y_UP";
    std::string geometries;
    std::string materials;
    std::string effects;
    std::string images;
    std::string cameras;
    std::string lights;
    std::string animations;
    std::string nodes;

    std::string Text() const
    {
        std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<COLLADA version=\"1.4.1\"><asset>";
        if (!tool.empty())
            text += "<contributor><authoring_tool>" + tool + "</authoring_tool></contributor>";
        text += "<up_axis>" + upAxis + "</up_axis></asset>";
        const auto library = [&](const char* name, const std::string& body) {
            if (!body.empty())
                text += std::string("<") + name + ">" + body + "</" + name + ">\n";
        };
        library("library_geometries", geometries);
        library("library_materials", materials);
        library("library_effects", effects);
        library("library_images", images);
        library("library_cameras", cameras);
        library("library_lights", lights);
        library("library_animations", animations);
        text += "<library_visual_scenes><visual_scene id=\"s\">" + nodes + "</visual_scene></library_visual_scenes>";
        return text + "</COLLADA>\n";
    }
};

// A geometry "id" with one triangle, its positions `positions`.
inline std::string TriangleGeometry(const std::string& id, const std::string& positions = "0 0 0 1 0 0 0 1 0",
                                    const std::string& material = "")
{
    return "<geometry id=\"" + id + "\"><mesh><source id=\"" + id + "-p\"><float_array>" + positions +
           "</float_array></source><vertices id=\"" + id + "-v\"><input semantic=\"POSITION\" source=\"#" + id +
           "-p\"/></vertices><triangles count=\"1\"" + (material.empty() ? "" : " material=\"" + material + "\"") +
           "><input semantic=\"VERTEX\" source=\"#" + id + "-v\" offset=\"0\"/><p>0 1 2</p></triangles></mesh></geometry>";
}

// A node instancing a geometry.
inline std::string GeometryNode(const std::string& name, const std::string& geometry,
                                const std::string& transform = "<translate>0 0 0</translate>",
                                const std::string& bindings = "")
{
    std::string text = "<node id=\"" + name + "\" name=\"" + name + "\">" + transform + "<instance_geometry url=\"#" +
                       geometry + "\">";
    if (!bindings.empty())
        text += "<bind_material><technique_common>" + bindings + "</technique_common></bind_material>";
    return text + "</instance_geometry></node>";
}

// The scene tests' base: the factory knows the meshes, cameras and lights;
// the scene starts with its default camera and lights.
class ColladaTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        RegisterCameraAndLightPrimitives();
        RegisterMeshPrimitives();
        scene = std::make_unique<CSceneGraph>(true);
        canvas = std::make_unique<SceneCanvas>(scene.get());
    }
    void TearDown() override
    {
        canvas.reset();
        scene.reset();
        for (int32_t type : {ptype::WavefrontObject, ptype::StudioObject, ptype::ColladaObject,
                             ptype::OrthographicCamera, ptype::PerspectiveCamera, ptype::ColladaCamera,
                             ptype::CameraTarget, ptype::GlobalLight, ptype::DirectionalLight, ptype::PositionalLight,
                             ptype::SpotLight, ptype::ColladaDirectionalLight, ptype::ColladaSpotLight})
            orvia::ServiceOrDefault<PrimitiveFactory>().Register(type, nullptr);
        SceneTest::TearDown();
    }

    // Imports the document text from a file; the prompts asked are kept.
    std::unique_ptr<CColladaImporter> Import(const std::string& text, const std::string& name = "scene.dae")
    {
        const std::string path = folder.file(name);
        writeFile(path, text);
        return ImportFile(path);
    }
    std::unique_ptr<CColladaImporter> ImportFile(const std::string& path)
    {
        PromptCollector collector;
        auto importer = std::make_unique<CColladaImporter>(QString::fromStdString(path), canvas.get());
        prompts.clear();
        for (const PromptRecord& record : collector.Records())
            prompts.push_back(record.text.toStdString());
        return importer;
    }
    static double KeyAt(CNode* node, int32_t attribute, int32_t frame = 0)
    {
        double value = -12345.0;
        if (!node || !node->GetKey(attribute, frame, &value, nullptr, nullptr))
            return -12345.0;
        return value;
    }
    size_t PromptsContaining(const std::string& text) const
    {
        size_t count = 0;
        for (const std::string& prompt : prompts)
            count += prompt.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    TempDir folder;
    std::unique_ptr<CSceneGraph> scene;
    std::unique_ptr<SceneCanvas> canvas;
    std::vector<std::string> prompts;
};

} // namespace orvia::test::collada
