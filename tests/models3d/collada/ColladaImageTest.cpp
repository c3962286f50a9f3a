// Public COLLADA test models imported, stored in a message, read back and
// drawn through the scene's passes on the host GL, compared with reference
// pictures: the duck with its texture beside it, the teapots with the
// texture their file names by a relative Windows address.

#include "ColladaTestSupport.h"
#include "models3d/cameras_lights/CameraLightTestSupport.h"

#include "gl/CGL.h"
#include "gl/CS.h"
#include "gl/GLSelect.h"
#include "models3d/collada/ColladaPrimitive.h"
#include "models3d/mesh/MeshModel.h"
#include "platform/egl/GLHeaders.h"
#include "platform/services/ServiceSlot.h"
#include "support/ReferenceImage.h"
#include "support/gl/HostGLSurfaceTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

namespace {

using namespace orvia::test::camlight;
using orvia::test::collada::SceneCanvas;
namespace attr = orvia::attr;
namespace ptype = orvia::ptype;

constexpr int kDuckWidth = 320;
constexpr int kDuckHeight = 180;
constexpr int kDuckTolerance = 8;
const std::filesystem::path kImageModels = "/usr/share/assimp/models/Collada";

class ColladaOnAir : public orvia::test::HostGLSurfaceTest<orvia::test::SceneTest>
{
protected:
    ColladaOnAir() : HostGLSurfaceTest(kDuckWidth, kDuckHeight) {}

    void SetUp() override
    {
        HostGLSurfaceTest::SetUp();
        if (!Ready())
            return;
        orvia::RegisterCameraAndLightPrimitives();
        orvia::RegisterMeshPrimitives();
        m_output.canvasStandard = CS(1920, 1080, 1.0, 25.0f);
    }
    void TearDown() override
    {
        if (m_scene) {
            m_scene->SetDefaultFrameBuffer(nullptr);
            m_scene.reset();
        }
        for (int32_t type : {ptype::OrthographicCamera, ptype::PerspectiveCamera, ptype::ColladaCamera,
                             ptype::CameraTarget, ptype::GlobalLight, ptype::DirectionalLight,
                             ptype::PositionalLight, ptype::SpotLight, ptype::ColladaDirectionalLight,
                             ptype::ColladaSpotLight, ptype::WavefrontObject, ptype::StudioObject,
                             ptype::ColladaObject}) {
            orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(type, nullptr);
        }
        orvia::SetCurrentContextType(ContextTypeWin);
        HostGLSurfaceTest::TearDown();
    }

    // Imports the model into a new message, keeps its meshes' texture
    // files, stores the message and reads it back as the output plays it.
    void LoadImported(const char* name, double depth)
    {
        CSceneGraph source(true);
        SceneCanvas canvas(&source);
        const CColladaImporter importer(QString::fromStdString((kImageModels / name).string()), &canvas);
        ASSERT_TRUE(importer.Imported());
        // The model in front of the default camera.
        for (CNode* node : importer.CreatedNodes()) {
            if (auto* mesh = dynamic_cast<C3DColladaPrimitive*>(node->GetPrimitive())) {
                ++m_meshes;
                for (const auto& material : mesh->GetModel()->materials) {
                    if (!material->textureFile.isEmpty())
                        m_textures.push_back(material->textureFile.toStdString());
                }
            }
        }
        CNode* light = source.GetLightNode(1);
        ASSERT_NE(light, nullptr);
        Key(light, attr::XPosition, 2.0);
        Key(light, attr::YPosition, 2.0);
        Key(light, attr::ZPosition, 1.0);
        for (CNode* node = source.GetNextRootNode(nullptr); node && !std::isnan(depth);
             node = source.GetNextRootNode(node)) {
            if (node->GetPrimitive() && node->GetPrimitive()->GetRenderPassMask() == ptype::kMaskVisual)
                Key(node, attr::ZPosition, depth);
        }
        const Bytes bytes = orvia::test::stream::Store([&source](CArchive& ar) { source.SerializeMessage(ar); });
        m_scene = std::make_unique<CSceneGraph>(false);
        ASSERT_EQ(orvia::test::stream::Load(bytes, [this](CArchive& ar) { m_scene->LoadScene(ar, -1); }), -1);
        m_scene->SetDefaultFrameBuffer(&m_output);
        for (CNode* n = m_scene->GetNextNode(nullptr); n; n = m_scene->GetNextNode(n))
            n->InvalidateStateCaches();
    }
    void RenderFrame()
    {
        CGL* gl = GL(ContextTypeCurrent);
        gl->Viewport(0, 0, kDuckWidth, kDuckHeight);
        gl->ClearColor(0.05f, 0.05f, 0.1f, 1.0f);
        gl->Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl->Enable(GL_NORMALIZE, nullptr);
        gl->FrontFace(GL_CCW);
        gl->Enable(GL_LIGHTING, nullptr);
        gl->Enable(GL_DEPTH_TEST, nullptr);
        gl->DepthMask(GL_TRUE);
        gl->DepthFunc(GL_LEQUAL);
        m_scene->EnableNodes(-1, 0, 0, true);
        m_scene->Render(-1, 0, 0, 0, false);
        gl->Finish();
    }
    // Pixels that differ from the background.
    static int DrawnPixels()
    {
        std::vector<GLubyte> pixels(static_cast<size_t>(kDuckWidth) * kDuckHeight * 4);
        glReadPixels(0, 0, kDuckWidth, kDuckHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        int drawn = 0;
        for (size_t i = 0; i + 3 < pixels.size(); i += 4)
            drawn += (pixels[i] > 30 || pixels[i + 1] > 30 || pixels[i + 2] > 50) ? 1 : 0;
        return drawn;
    }

    CameraViewOutput m_output;
    std::unique_ptr<CSceneGraph> m_scene;
    EmptySections m_sections;
    orvia::ScopedService<orvia::ISceneStreamSections> m_sectionsService{&m_sections};
    orvia::PromptCollector m_prompts;
    int m_meshes = 0;
    std::vector<std::string> m_textures;
};

TEST_F(ColladaOnAir, TheDuckAndTheTeapotsDrawFromAMessage)
{
    ASSERT_TRUE(Ready());
    const struct
    {
        const char* file;
        const char* reference;
        const char* texture;
        double depth;
    } models[] = {
        // Seen through its own camera.
        {"duck.dae", "models3d/collada_duck", "duckCM.tga", std::nan("")},
        {"teapots.DAE", "models3d/collada_teapots", "earthSpherical.jpg", -1.2},
    };
    for (const auto& m : models) {
        SCOPED_TRACE(m.file);
        m_meshes = 0;
        m_textures.clear();
        LoadImported(m.file, m.depth);
        ASSERT_GT(m_meshes, 0);
        ASSERT_FALSE(m_textures.empty());
        EXPECT_TRUE(std::filesystem::is_regular_file(m_textures.front())) << m_textures.front();
        EXPECT_EQ(std::filesystem::path(m_textures.front()).filename(), m.texture);
        RenderFrame();
        EXPECT_GT(m_scene->GetDrawnCount(), 0);
        EXPECT_GT(DrawnPixels(), 500);
        orvia::test::ExpectSurfaceMatchesReference(m.reference, kDuckTolerance);
        m_scene->SetDefaultFrameBuffer(nullptr);
        m_scene.reset();
    }
}

} // namespace
