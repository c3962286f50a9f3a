// The space width a 3D template measures from its fonts and gives the
// characters of RTF text it loads: the font's own space, never a symbol
// font's, measured again once the view scale is known, and rewritten over a
// range or from the gap a space's neighbours leave.

#include "templates3d/Templates3dTestSupport.h"

#include "gl/TGLMatrix.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/CameraRole.h"
#include "support/scene/FakeSceneOutput.h"
#include "support/scene/SceneTestSupport.h"
#include "templates3d/template/Template3D.h"
#include "text/richtext/RichTextChar.h"
#include "text/richtext/RichTextGlyph.h"
#include "text/richtext/RichTextPara.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace orvia::test {
namespace {

constexpr int kSpacingRasterWidth = 1920;
constexpr int kSpacingRasterHeight = 1080;
constexpr int kSpacePixels = 3;
constexpr int kSpaceWorld = 4;

class SpacingCamera : public TestPrimitive, public ICameraRole
{
public:
    SpacingCamera() : TestPrimitive(ptype::PerspectiveCamera) { SetMask(ptype::kMaskCamera); }
    bool GetProjectionMatrix(double matrix[16]) const override
    {
        TGLMatrix<double> projection;
        projection.Perspective(45.0, double(kSpacingRasterWidth) / kSpacingRasterHeight, 0.1, 100.0);
        projection.GetMatrix(matrix);
        return true;
    }
};

class TemplateSpacing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_output.canvasStandard = CS::ForSize(kSpacingRasterWidth, kSpacingRasterHeight);
        m_scene.SetDefaultFrameBuffer(&m_output);
        ASSERT_GE(m_scene.AddLink(new CNode(new SpacingCamera, &m_scene, true), nullptr, -1, true), 0);
    }
    void TearDown() override
    {
        m_scene.Clear(CSceneGraph::kClearAll);
        m_scene.SetDefaultFrameBuffer(nullptr);
        CCharacterPrimitive::ClearDefaultFontData();
    }
    // A template of its own in the scene: the space width it caches is its own.
    C3DTemplate* AddTemplate()
    {
        auto* made = new C3DTemplate;
        EXPECT_GE(m_scene.AddLink(new CNode(made, &m_scene, true), nullptr, -1, true), 0);
        return made;
    }
    static CCharacterPrimitive* CharacterAt(C3DTemplate& owner, int32_t index)
    {
        CRichTextPara* para = owner.GetPara();
        const CRichTextGlyph* glyph = para->GetGlyph(para->GetChar(index)->GetFirstGlyph());
        return glyph && glyph->GetNode() ? dynamic_cast<CCharacterPrimitive*>(glyph->GetNode()->GetPrimitive()) : nullptr;
    }
    static double NodeXAt(C3DTemplate& owner, int32_t index)
    {
        CNode* node = CharacterAt(owner, index)->GetOwnerNode();
        CAnimationState* state = node->GetAnimationState(node->GetStartFrame(), 0, true);
        return state->GetAttribute(static_cast<int32_t>(attr::XPosition), false);
    }
    static double SpaceWorld(C3DTemplate& owner, int32_t index)
    {
        return owner.GetPara()->GetChar(index)->GetSpacing(kSpaceWorld);
    }

    FakeSceneOutput m_output;
    CSceneGraph m_scene{false};
};

TEST_F(TemplateSpacing, ASpaceOfLoadedTextTakesItsFontsSpaceAndTheLayoutAdvancesByIt)
{
    C3DTemplate& owner = *AddTemplate();
    ASSERT_EQ(owner.ParseRtf("{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs48 ab cd}"), S_OK);
    const CRichTextChar* space = owner.GetPara()->GetChar(2);
    ASSERT_EQ(space->GetCode(), u' ');
    const double world = space->GetSpacing(kSpaceWorld);
    // The space's own glyph advances as far: the font's space, at the
    // glyphs' size in the scene.
    double glyphAdvance = 0.0;
    CharacterAt(owner, 2)->GetAdvance(&glyphAdvance, nullptr);
    EXPECT_GT(world, 0.0);
    EXPECT_NEAR(world, glyphAdvance, 1e-9);
    EXPECT_NEAR(space->GetSpacing(kSpacePixels), world * owner.GetScreenScale(false, false), 1e-9);
    // Every character carries the same pair, not only the spaces.
    EXPECT_DOUBLE_EQ(SpaceWorld(owner, 0), world);
    // "c" starts one space after "b" ends.
    double bAdvance = 0.0;
    CharacterAt(owner, 1)->GetAdvance(&bAdvance, nullptr);
    EXPECT_NEAR(NodeXAt(owner, 3) - NodeXAt(owner, 1), bAdvance + world, 1e-6);
}

TEST_F(TemplateSpacing, ASymbolFontNeverGivesTheSpaceWidth)
{
    // The first character's font gives the template's space width, unless
    // it is a symbol font (character set 2): then the default font does.
    const struct
    {
        const char* name;
        const char* rtf;
        bool defaultFontStandsIn;
    } cases[] = {
        {"a symbol font first", "{\\rtf1{\\fonttbl{\\f0\\fcharset2 DejaVu Sans;}{\\f1 DejaVu Sans;}}\\f0\\fs96 m\\f1\\fs48  b}", true},
        {"a text font first", "{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}{\\f1 DejaVu Sans;}}\\f0\\fs96 m\\f1\\fs48  b}", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        C3DTemplate& owner = *AddTemplate();
        ASSERT_EQ(owner.ParseRtf(c.rtf), S_OK);
        double defaultWidth = 0.0;
        ASSERT_TRUE(owner.GetSpaceWidth(-1, nullptr, &defaultWidth, nullptr, true));
        double firstFontWidth = 0.0;
        ASSERT_TRUE(owner.GetSpaceWidth(-1, CharacterAt(owner, 0)->GetFontData(), &firstFontWidth, nullptr, true));
        ASSERT_NE(defaultWidth, firstFontWidth);
        EXPECT_NEAR(SpaceWorld(owner, 1), c.defaultFontStandsIn ? defaultWidth : firstFontWidth, 1e-9);
    }
}

TEST_F(TemplateSpacing, AWidthMeasuredBeforeTheViewScaleIsMeasuredAgainOnceItIsKnown)
{
    C3DTemplate& owner = *AddTemplate();
    m_scene.SetDefaultFrameBuffer(nullptr);
    ASSERT_EQ(owner.ParseRtf("{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs48 a b}"), S_OK);
    // No pixels yet; the scene width is the space at one unit per em.
    EXPECT_EQ(owner.GetPara()->GetChar(1)->GetSpacing(kSpacePixels), 0.0);
    EXPECT_GT(SpaceWorld(owner, 1), 0.0);
    m_scene.SetDefaultFrameBuffer(&m_output);
    ASSERT_EQ(owner.ParseRtf("{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs48 a b}"), S_OK);
    const double pixels = owner.GetPara()->GetChar(1)->GetSpacing(kSpacePixels);
    EXPECT_GT(pixels, 0.0);
    EXPECT_NEAR(pixels * owner.GetScreenScale(false, true) * 0.1, SpaceWorld(owner, 1), 1e-9);
    EXPECT_DOUBLE_EQ(owner.RefreshSpaceWidth(), pixels);
}

TEST_F(TemplateSpacing, ASpaceWidthWrittenOverARangeOrTakenFromTheGapItsNeighboursLeave)
{
    C3DTemplate& owner = *AddTemplate();
    ASSERT_EQ(owner.ParseRtf("{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs48 ab cd}"), S_OK);
    CRichTextPara& para = *owner.GetPara();
    const double laidOut = SpaceWorld(owner, 2);

    // A given width in pixels over the whole text, in scene units beside it.
    EXPECT_FALSE(owner.ApplySpaceWidth(3, 2, 20.0, true));
    ASSERT_TRUE(owner.ApplySpaceWidth(0, para.GetCharCount(), 20.0, true));
    for (int32_t i = 0; i < para.GetCharCount(); ++i) {
        EXPECT_EQ(para.GetChar(i)->GetSpacing(kSpacePixels), 20.0) << i;
        EXPECT_NEAR(para.GetChar(i)->GetSpacing(kSpaceWorld), 2.0 * owner.GetScreenScale(false, true), 1e-12) << i;
    }
    // Each font's own space when no width is given.
    ASSERT_TRUE(owner.ApplySpaceWidth(0, para.GetCharCount(), 0.0, false));
    EXPECT_NEAR(SpaceWorld(owner, 4), laidOut, 1e-9);

    // An unset space takes the gap between its neighbours as laid out; an
    // unset letter its font's space.
    for (const int32_t unset : {0, 2})
        for (const int k : {kSpacePixels, kSpaceWorld})
            para.GetChar(unset)->SetSpacing(k, -1.0);
    EXPECT_EQ(owner.AssignSpaceAdvances(true), para.GetCharCount());
    double bAdvance = 0.0;
    CharacterAt(owner, 1)->GetAdvance(&bAdvance, nullptr);
    EXPECT_NEAR(SpaceWorld(owner, 2), NodeXAt(owner, 3) - NodeXAt(owner, 1) - bAdvance, 1e-6);
    EXPECT_NEAR(SpaceWorld(owner, 2), laidOut, 1e-6);
    EXPECT_NEAR(SpaceWorld(owner, 0), laidOut, 1e-9);
}

} // namespace
} // namespace orvia::test
