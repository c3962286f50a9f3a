// Swapping the model of a mesh primitive for another file's: the groups
// keep their materials position by position (surplus groups get "Default
// n"), a file that gives no model leaves the
// model on air untouched, a copied layer never takes the texture its
// source holds, and a swap asked for outside a running output is refused.

#include "MeshPrimitiveTestSupport.h"

#include "models3d/primitive/ModelFileLoading.h"
#include "models3d/cameras_lights/CameraLightTestSupport.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/CanvasEditorView.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/scene/FakeSceneOutput.h"

#include <gtest/gtest.h>

namespace {

using namespace orvia::test::mesh;

// A strip of `groups` quads along x, quad i in group "g<i>" with material "m<i>".
std::pair<std::string, std::string> StripFiles(int groups)
{
    std::string obj = "mtllib strip.mtl\n";
    std::string mtl;
    for (int i = 0; i <= groups; ++i)
        obj += "v " + std::to_string(i) + " 0 0\nv " + std::to_string(i) + " 1 0\n";
    for (int i = 0; i < groups; ++i) {
        const int a = 2 * i + 1;
        obj += "g g" + std::to_string(i) + "\nusemtl m" + std::to_string(i) + "\nf " + std::to_string(a) + " " +
               std::to_string(a + 2) + " " + std::to_string(a + 3) + " " + std::to_string(a + 1) + "\n";
        mtl += "newmtl m" + std::to_string(i) + "\nKd 0." + std::to_string(i + 1) + " 0 0\n";
    }
    return {obj, mtl};
}

class MeshReplacement : public ::testing::Test
{
protected:
    QString WriteStrip(const QString& name, int groups)
    {
        const auto [obj, mtl] = StripFiles(groups);
        m_folder.Write(QStringLiteral("strip.mtl"), mtl);
        return m_folder.Write(name, obj);
    }
    static std::vector<std::string> GroupMaterialNames(const C3DObjectPrimitive& primitive)
    {
        std::vector<std::string> names;
        for (int32_t g = 0; g < primitive.GetSurfaceCount(); ++g) {
            const orvia::MaterialLayer* material = primitive.GetGroupMaterialLayer(g, 0);
            names.push_back(material ? material->name : std::string("(none)"));
        }
        return names;
    }

    MeshFolder m_folder;
    orvia::PromptCollector m_prompts;
};

TEST_F(MeshReplacement, GroupsKeepTheirMaterialsAndSurplusGroupsGetDefaults)
{
    std::unique_ptr<C3DObjectPrimitive> mesh = orvia::LoadModelFile(WriteStrip("four.obj", 4), false, false);
    ASSERT_TRUE(mesh);
    const std::vector<std::string> before = GroupMaterialNames(*mesh);
    ASSERT_EQ(before.size(), 4u);
    const QString six = WriteStrip("six.obj", 6);
    m_prompts.Clear();
    ASSERT_TRUE(mesh->ReplaceModelFromFile(six, false, true));
    EXPECT_EQ(PromptTexts(m_prompts),
              std::vector<QString>{
                  QStringLiteral("There are more groups in the new model. These will get a default material.")});
    std::vector<std::string> expected = before;
    expected.push_back("Default 1");
    expected.push_back("Default 2");
    EXPECT_EQ(GroupMaterialNames(*mesh), expected);
    EXPECT_TRUE(mesh->IsLoaded());
    EXPECT_EQ(mesh->GetTriangleCount(), 12u);
    EXPECT_TRUE(mesh->GetModelPath().startsWith(six));
    for (const auto& material : mesh->GetModel()->materials)
        EXPECT_EQ(material->owner, mesh.get());

    // Fewer groups: told, the remaining groups keep theirs.
    m_prompts.Clear();
    ASSERT_TRUE(mesh->ReplaceModelFromFile(WriteStrip("two.obj", 2), false, true));
    EXPECT_EQ(PromptTexts(m_prompts),
              std::vector<QString>{
                  QStringLiteral("There are fewer groups in the new model. Material information may be lost.")});
    EXPECT_EQ(GroupMaterialNames(*mesh), (std::vector<std::string>{expected[0], expected[1]}));
}

TEST_F(MeshReplacement, AFailedSwapKeepsTheModelOnAir)
{
    std::unique_ptr<C3DObjectPrimitive> mesh = orvia::LoadModelFile(m_folder.WriteCube(), false, false);
    ASSERT_TRUE(mesh);
    const orvia::MeshModel* onAir = mesh->GetModel();
    for (const char* name : {"missing.obj", "cube.dae"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(mesh->ReplaceModelFromFile(m_folder.Path(QString::fromLatin1(name)), false, true));
        EXPECT_EQ(mesh->GetModel(), onAir);
        EXPECT_TRUE(mesh->IsLoaded());
        EXPECT_EQ(mesh->GetTypeId(), orvia::ptype::WavefrontObject);
    }
    EXPECT_FALSE(mesh->ReplaceModel(m_folder.Path(QStringLiteral("cube.obj"))))
        << "outside a scene shown by an output the swap is refused";
    EXPECT_EQ(mesh->GetModel(), onAir);
    EXPECT_FALSE(mesh->ReplaceModelIfChanged(mesh->GetModelPathMember())) << "the same path changes nothing";
}

class EditingView : public orvia::ICanvasEditorView
{
public:
    bool AreOutlinesShown() const override { return false; }
    bool IsOutlineSuppressed() const override { return false; }
    const CPrimitive* GetCurrentObject() const override { return nullptr; }
    const CSceneGraph* GetDocumentScene() const override { return nullptr; }
    bool IsDocumentTimelineNode(const CNode*) const override { return false; }
    int32_t GetCurrentFrame() const override { return 0; }
    void DrawMotionPath(const C3DMotionPath&, const CNode&) override {}
};

// The swap an operator or automation asks for: only in a scene an editing
// output shows and that is not playing; a file that gives no model says so.
TEST_F(MeshReplacement, ASwapInTheEditorSaysWhenItFails)
{
    CSceneGraph scene(false);
    std::unique_ptr<C3DObjectPrimitive> owned = orvia::LoadModelFile(WriteStrip("four.obj", 4), false, false);
    ASSERT_TRUE(owned);
    C3DObjectPrimitive* mesh = owned.get();
    ASSERT_NE(orvia::test::camlight::AddNode(scene, owned.release(), QStringLiteral("Strip")), nullptr);
    orvia::test::FakeSceneOutput output;
    EditingView view;
    output.editorView = &view;
    scene.SetDefaultFrameBuffer(&output);
    const QString six = WriteStrip("six.obj", 6);
    const struct
    {
        const char* name;
        QString file;
        uint32_t playState;
        bool replaced;
        bool told;
    } cases[] = {
        {"while playing", six, 0x4, false, false},
        {"no model in the file", m_folder.Path(QStringLiteral("missing.obj")), 0, false, true},
        {"a model", six, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_prompts.Clear();
        scene.SetPlayStateWord(c.playState);
        EXPECT_EQ(mesh->ReplaceModel(c.file), c.replaced);
        const std::vector<QString> texts = PromptTexts(m_prompts);
        EXPECT_EQ(!texts.empty() && texts.back() == QStringLiteral("3D Object replace failed"), c.told);
    }
    EXPECT_EQ(mesh->GetSurfaceCount(), 6);
    scene.SetPlayStateWord(0);
    scene.SetDefaultFrameBuffer(nullptr);
}

TEST_F(MeshReplacement, ACopiedLayerNeverTakesItsSourcesTexture)
{
    orvia::MaterialLayer source;
    source.Init(true);
    source.name = "logo";
    source.kind = orvia::TextureLayerKind::File;
    source.textureFile = QStringLiteral("logo.png");
    source.glTexture = 7;
    source.pooled = true;
    source.movieOpen = true;
    source.image = std::make_shared<orvia::LayerImage>();
    source.next = std::make_unique<orvia::MaterialLayer>();
    source.next->Init(true);
    source.next->parent = &source;
    source.next->glTexture = 9;
    std::unique_ptr<orvia::MaterialLayer> copy = orvia::CopyMaterialChain(source);
    for (const orvia::MaterialLayer* layer = copy.get(); layer; layer = layer->next.get()) {
        EXPECT_EQ(layer->glTexture, 0u);
        EXPECT_FALSE(layer->pooled);
        EXPECT_FALSE(layer->movieOpen);
    }
    EXPECT_EQ(copy->textureFile, source.textureFile);
    EXPECT_EQ(copy->image, source.image) << "the held image is shared";
    EXPECT_NE(copy->identity, source.identity);
    ASSERT_TRUE(copy->next);
    EXPECT_EQ(copy->next->parent, copy.get());
}

} // namespace
