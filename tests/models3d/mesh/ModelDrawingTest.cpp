// Models drawn for real on the host driver and compared with reference
// pictures: the package's spider read, completed and lit; a translucent
// model of two crossing quads drawn through its depth-sort tree without the
// depth test; and a model whose group names no material, drawn grey.

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "models3d/mesh/MeshModel.h"
#include "models3d/mesh/ModelCompletion.h"
#include "models3d/mesh/ModelDrawing.h"
#include "models3d/sorttree/DepthSortTree.h"
#include "models3d/wavefront/ObjReader.h"
#include "platform/gl/GLHeaders.h"
#include "platform/prompt/PromptCollector.h"
#include "support/ReferenceImage.h"
#include "support/gl/HostGLSurfaceTest.h"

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

TEST_F(ModelDrawingTest, SpiderIsLit)
{
    if (!Ready())
        return;
    auto spider = orvia::LoadWavefrontModel(QStringLiteral("/usr/share/assimp/models/OBJ/spider.obj"), 0, nullptr,
                                            orvia::kDefaultSmoothingAngle, true);
    ASSERT_TRUE(spider);
    CGL& gl = Begin(true);
    gl.Enable(GL_DEPTH_TEST, nullptr);
    gl.DepthFunc(GL_LESS);
    orvia::DrawModelImmediate(gl, *spider);
    gl.Finish();
    orvia::test::ExpectSurfaceMatchesReference("models3d/spider_lit", kDrawTolerance);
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
