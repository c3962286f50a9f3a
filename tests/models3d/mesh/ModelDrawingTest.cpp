// Models drawn for real on the host driver and compared with reference
// pictures: the package's spider read, completed and lit; a translucent
// model of two crossing quads drawn through its depth-sort tree without the
// depth test; and a model whose group names no material, drawn grey.

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "models3d/mesh/MaterialLayerSharing.h"
#include "models3d/mesh/MaterialLayerTextures.h"
#include "models3d/mesh/MeshModel.h"
#include "models3d/mesh/ModelCompletion.h"
#include "models3d/mesh/ModelDrawing.h"
#include "models3d/sorttree/DepthSortTree.h"
#include "models3d/wavefront/ObjReader.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/PngFile.h"
#include "platform/prompt/PromptCollector.h"
#include "support/ReferenceImage.h"
#include "support/gl/HostGLSurfaceTest.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr int kDrawSize = 160;
constexpr int kDrawTolerance = 8;

class ModelDrawingTest : public orvia::test::HostGLSurfaceTest<>
{
protected:
    ModelDrawingTest() : HostGLSurfaceTest(kDrawSize, kDrawSize) {}

    // An orthographic view of the unit cube, turned to show three sides.
    CGL& Begin(bool lit)
    {
        CGL& gl = *GL(ContextTypeCurrent);
        gl.Viewport(0, 0, kDrawSize, kDrawSize);
        gl.ClearColor(0.1f, 0.1f, 0.15f, 1.0f);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl.MatrixMode(GL_PROJECTION);
        gl.LoadIdentity();
        gl.Ortho(-1.2, 1.2, -1.2, 1.2, -10.0, 10.0);
        gl.MatrixMode(GL_MODELVIEW);
        gl.LoadIdentity();
        gl.Rotatef(25.0f, 1.0f, 0.0f, 0.0f);
        gl.Rotatef(-35.0f, 0.0f, 1.0f, 0.0f);
        if (lit) {
            static constexpr float kFromFront[4] = {0.3f, 0.5f, 1.0f, 0.0f};
            gl.PushMatrix();
            gl.LoadIdentity();
            gl.Lightfv(GL_LIGHT0, GL_POSITION, kFromFront);
            gl.PopMatrix();
            gl.Enable(GL_LIGHTING, nullptr);
            gl.Enable(GL_LIGHT0, nullptr);
            gl.ColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
            gl.LightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
        } else {
            gl.Disable(GL_LIGHTING, nullptr);
        }
        return gl;
    }

    orvia::PromptCollector m_prompts;
};

TEST_F(ModelDrawingTest, SpiderIsLitAndTextured)
{
    if (!Ready())
        return;
    auto spider = orvia::LoadWavefrontModel(QStringLiteral("/usr/share/assimp/models/OBJ/spider.obj"), 0, nullptr,
                                            orvia::kDefaultSmoothingAngle, true);
    ASSERT_TRUE(spider);
    orvia::CreateModelLayerTextures(*spider);
    int textured = 0;
    for (const auto& material : spider->materials)
        textured += material->glTexture != 0 ? 1 : 0;
    EXPECT_GE(textured, 2);
    CGL& gl = Begin(true);
    gl.Enable(GL_DEPTH_TEST, nullptr);
    gl.DepthFunc(GL_LESS);
    orvia::DrawModelImmediate(gl, *spider);
    gl.Finish();
    orvia::test::ExpectSurfaceMatchesReference("models3d/spider_lit_textured", kDrawTolerance);
    orvia::ReleaseModelLayerTextures(*spider);
}

TEST_F(ModelDrawingTest, TranslucentModelDrawsThroughItsTree)
{
    if (!Ready())
        return;
    // Two crossing quads, red and blue at half opacity: the tree cuts the
    // triangles of the quad that does not hold the root plane by that plane
    // and draws the parts nearest the eye first.
    auto model = orvia::ReadObjModelText(
        QStringLiteral("/m/cross.obj"),
        "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nv 0 -1 -1\nv 0 -1 1\nv 0 1 1\nv 0 1 -1\n"
        "g red\nf 1 2 3 4\ng blue\nf 5 6 7 8\n",
        0, nullptr);
    ASSERT_TRUE(model);
    ASSERT_TRUE(orvia::CompleteModel(*model, orvia::kDefaultSmoothingAngle, false));
    for (const auto& group : model->groups) {
        orvia::MaterialLayer* material = model->GroupMaterial(*group);
        ASSERT_TRUE(material);
        const bool red = group->name == "red";
        const float colour[4] = {red ? 1.0f : 0.1f, 0.1f, red ? 0.1f : 1.0f, 0.5f};
        std::copy(std::begin(colour), std::end(colour), material->diffuse);
    }
    orvia::DepthSortTree tree;
    ASSERT_EQ(tree.Build(orvia::DepthSortTree::ModelToPolygons(*model), 11), 6u);  // 2 triangles whole, 2 cut in two

    CGL& gl = Begin(false);
    gl.Disable(GL_DEPTH_TEST, nullptr);
    gl.Enable(GL_BLEND, nullptr);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    float modelView[16];
    gl.GetFloatv(GL_MODELVIEW_MATRIX, modelView);
    float inverse[16];
    ASSERT_TRUE(orvia::InvertAffineMatrix(modelView, inverse));
    // An orthographic eye looks along -Z: its model-space place is far back along the view axis.
    const float far[4] = {0.0f, 0.0f, 100.0f, 1.0f};
    orvia::DrawSortedModel(gl, *model, tree, orvia::TransformPoint(inverse, far));
    gl.Disable(GL_BLEND, nullptr);
    gl.Finish();
    orvia::test::ExpectSurfaceMatchesReference("models3d/translucent_tree", kDrawTolerance);
}

TEST_F(ModelDrawingTest, OneImageInTwoLetterCasesSharesOnePoolTexture)
{
    if (!Ready())
        return;
    QTemporaryDir folder;
    orvia::Image image(8, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x)
            image.SetPixelRGBA(x, y, 0xFF0000FFu);
    }
    ASSERT_TRUE(orvia::WritePng(folder.filePath("stripe.png").toStdString(), image));
    QFile library(folder.filePath("two.mtl"));
    ASSERT_TRUE(library.open(QIODevice::WriteOnly));
    library.write("newmtl a\nmap_Kd stripe.png\nnewmtl b\nmap_Kd .\\STRIPE.PNG\n");
    library.close();
    auto model = orvia::ReadObjModelText(folder.filePath("two.obj"),
                                         "mtllib two.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nusemtl a\nf 1 2 3\nusemtl b\nf 1 3 2\n",
                                         0, nullptr);
    ASSERT_TRUE(model);
    ASSERT_EQ(model->GroupCount(), 2u);
    orvia::MaterialLayer& a = *model->GroupMaterial(*model->FindGroup("a"));
    orvia::MaterialLayer& b = *model->GroupMaterial(*model->FindGroup("b"));
    ASSERT_NE(&a, &b);
    orvia::CreateModelLayerTextures(*model);
    ASSERT_NE(a.glTexture, 0u);
    EXPECT_EQ(a.glTexture, b.glTexture);
    EXPECT_EQ(orvia::FindLayerInModel(a, *model), &b);
    CGL& gl = *GL(ContextTypeCurrent);
    const uint32_t texture = a.glTexture;
    orvia::ReleaseLayerTexture(*model, a);
    EXPECT_EQ(a.glTexture, 0u);
    EXPECT_TRUE(gl.IsTexture(texture)) << "kept for the other layer";
    EXPECT_EQ(orvia::FindLayerInModel(b, *model), nullptr);
    orvia::ReleaseLayerTexture(*model, b);
    EXPECT_FALSE(gl.IsTexture(texture)) << "the last reference went";
}

TEST_F(ModelDrawingTest, GroupWithoutMaterialDrawsGrey)
{
    if (!Ready())
        return;
    auto model = orvia::ReadObjModelText(QStringLiteral("/m/quad.obj"), "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nf 1 2 3 4\n",
                                         0, nullptr);
    ASSERT_TRUE(model);
    ASSERT_TRUE(orvia::CompleteModel(*model, orvia::kDefaultSmoothingAngle, false));
    model->groups[0]->material = 5;  // past the materials: what a damaged record may hold
    CGL& gl = Begin(false);
    gl.MatrixMode(GL_MODELVIEW);
    gl.LoadIdentity();
    orvia::DrawModelImmediate(gl, *model);
    gl.Finish();
    uint8_t centre[4] = {};
    glReadPixels(kDrawSize / 2, kDrawSize / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre);
    EXPECT_NEAR(centre[0], 128, 2);
    EXPECT_NEAR(centre[1], 128, 2);
    EXPECT_NEAR(centre[2], 128, 2);
}

} // namespace
