// Render layers, stencil references and the stencil set-up of masks and
// masked primitives, as exact call sequences through the recording CGL.

#include "support/scene/FakeSceneOutput.h"
#include "support/scene/SceneTestSupport.h"

#include "gl/GLSelect.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneOutput.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/gl/RecordingGL.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace ptype = orvia::ptype;
using orvia::test::MakeNode;
using Calls = std::vector<std::string>;

class PrimitiveMasks : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        orvia::RegisterGLObjects(&m_gl, &m_gl, &m_gl, &m_gl, &m_gl);
        m_maskNode = MakeNode(ptype::Image2D, QStringLiteral("Mask"));
        m_maskedNode = MakeNode(ptype::Image2D, QStringLiteral("Masked"));
        ASSERT_GE(m_scene.AddLink(m_maskNode, nullptr, -1, false), 0);
        ASSERT_GE(m_scene.AddLink(m_maskedNode, nullptr, -1, false), 0);
        m_mask = m_maskNode->GetPrimitive();
        m_masked = m_maskedNode->GetPrimitive();
        m_scene.SetMaskingMode(3);
        m_mask->SetMaskObject(true);
        m_scene.UpdateMaskSets({{0.0, m_maskNode}, {1.0, m_maskedNode}});
        m_gl.ClearCalls();
    }
    void TearDown() override
    {
        orvia::RegisterGLObjects(nullptr, nullptr, nullptr, nullptr, nullptr);
        SceneTest::TearDown();
    }

    orvia::test::RecordingGL m_gl;
    CSceneGraph m_scene{false};
    CNode* m_maskNode = nullptr;
    CNode* m_maskedNode = nullptr;
    CPrimitive* m_mask = nullptr;
    CPrimitive* m_masked = nullptr;
};

TEST_F(PrimitiveMasks, LayersAndReferences)
{
    EXPECT_EQ(m_masked->GetStencilRef(), 0x60) << "no layer";
    EXPECT_TRUE(m_masked->SetRenderTarget(1));
    EXPECT_EQ(m_masked->GetRenderLayerBits(), 0x02);
    EXPECT_EQ(m_masked->GetRenderTarget(), 1);
    EXPECT_EQ(m_masked->GetStencilRef(), 0x50);
    EXPECT_EQ(m_masked->GetStencilMask(), 0xF0u);
    EXPECT_FALSE(m_masked->SetRenderTarget(6)) << "five layers outside masking mode 2";
    EXPECT_FALSE(m_masked->SetRenderTarget(-1));
    EXPECT_EQ(m_masked->GetRenderLayerBits(), 0x02);
    EXPECT_TRUE(m_masked->SetRenderTarget(1));
    EXPECT_EQ(m_masked->GetRenderLayerBits(), 0) << "the same layer again clears the selection";
    EXPECT_TRUE(m_masked->SetRenderTarget(3));
    EXPECT_TRUE(m_masked->SetRenderTarget(0));
    EXPECT_EQ(m_masked->GetRenderLayerBits(), 0);

    // A second mask leaves the group bit out.
    m_mask->SetSecondMask(true);
    EXPECT_EQ(m_mask->GetStencilRef(), 0x20);

    // Masking mode 2 on an output with seven layers.
    orvia::test::FakeSceneOutput output;
    output.eighthStencilLayer = false;
    m_scene.SetDefaultFrameBuffer(&output);
    m_scene.SetMaskingMode(2);
    EXPECT_TRUE(m_masked->SetRenderTarget(6));
    EXPECT_EQ(m_masked->GetRenderTarget(), 6);
    EXPECT_EQ(m_masked->GetStencilRef(), 0x80 | 0x01);
    EXPECT_EQ(m_masked->GetStencilMask(), 0xC1u);
    m_scene.SetDefaultFrameBuffer(nullptr);
}

TEST_F(PrimitiveMasks, MaskedPrimitiveTestsTheStencil)
{
    m_masked->SetRenderTarget(1);
    EXPECT_TRUE(m_masked->SetupMaskStencil(true));
    EXPECT_TRUE(m_masked->SetupMaskStencil(false));
    m_masked->SetMaskInverted(true);
    m_masked->SetupMaskStencil(true);
    EXPECT_EQ(m_gl.Calls(), (Calls{"PushAttrib(0x400)", "StencilFunc(0x204, 80, 0xF0)", "StencilMask(0xFFFFFF3F)",
                                   "StencilOp(0x1E00, 0x1E00, 0x1E00)", "PopAttrib()", "PushAttrib(0x400)",
                                   "StencilFunc(0x202, 80, 0xF0)", "StencilMask(0xFFFFFF3F)",
                                   "StencilOp(0x1E00, 0x1E00, 0x1E00)"}));
}

TEST_F(PrimitiveMasks, AMaskWritesOnItsFirstDrawAndTestsOnItsSecond)
{
    m_mask->SetRenderTarget(1);
    m_mask->SetDepthWrite(true);
    m_mask->SetupMaskStencil(true);
    EXPECT_FALSE(m_mask->GetDepthWrite()) << "the first draw writes no depth";
    m_mask->SetupMaskStencil(false);
    EXPECT_TRUE(m_mask->GetDepthWrite());
    EXPECT_EQ(m_mask->GetMaskPass(), 1);
    m_mask->SetupMaskStencil(true);
    m_mask->SetupMaskStencil(false);
    EXPECT_EQ(m_mask->GetMaskPass(), 0);
    EXPECT_EQ(m_gl.Calls(),
              (Calls{"PushAttrib(0x4500)", "StencilFunc(0x204, 80, 0xF0)", "StencilOp(0x1E00, 0x1E00, 0x1E01)",
                     "ColorMask(0, 0, 0, 0)", "PopAttrib()",
                     // The second draw: no output, no eighth layer: the stencil test goes off.
                     "PushAttrib(0x4500)", "Disable(0xB90)", "ColorMask(0, 0, 0, 0)", "PopAttrib()"}));
}

TEST_F(PrimitiveMasks, NothingWithoutMasksOrInModeOne)
{
    m_scene.SetMaskingMode(1);
    EXPECT_FALSE(m_masked->SetupMaskStencil(true));
    EXPECT_FALSE(m_masked->SetupMaskStencil(false));
    m_scene.SetMaskingMode(3);
    m_scene.UpdateMaskSets({});
    EXPECT_FALSE(m_masked->SetupMaskStencil(true));
    EXPECT_TRUE(m_gl.Calls().empty());
}

TEST_F(PrimitiveMasks, TheMaskSwitchByMode)
{
    m_masked->SetMaskObject(true);
    EXPECT_FALSE(m_masked->GetDepthTest()) << "stencil modes: masks do not depth-test";
    m_masked->SetMaskObject(false);
    EXPECT_TRUE(m_masked->GetDepthTest());
    m_scene.SetMaskingMode(4);
    m_masked->SetMaskObject(true);
    m_masked->SetMaskInverted(true);
    m_masked->SetFlagsWord(0x7B);
    m_masked->SetMaskObject(false);
    EXPECT_EQ(m_masked->GetFlags(), 0x63u) << "luma source and source ghost go";
    EXPECT_FALSE(m_masked->IsMaskInverted());
}

} // namespace
