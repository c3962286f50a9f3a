// Texture tiling of a 3D template's characters: the transforms that make one
// texture span the whole block, each word or the selection, the modes that
// act once on the selection and the kept mode applied again after a
// relayout, the "Unscaled" span at the texture's own pixel size, and the
// groups that span nothing.

#include "templates3d/Templates3dTestSupport.h"

#include "gl/TGLMatrix.h"
#include "platform/egl/Image.h"
#include "platform/egl/PngFile.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/CameraRole.h"
#include "support/TempDir.h"
#include "support/scene/FakeSceneOutput.h"
#include "support/scene/SceneTestSupport.h"
#include "render/TexData.h"
#include "render/TextureFlags.h"
#include "render/TextureManager.h"
#include "templates3d/common/TemplateSubset.h"
#include "templates3d/template/Template3D.h"
#include "text/richtext/RichTextChar.h"
#include "text/richtext/RichTextGlyph.h"
#include "text/richtext/RichTextPara.h"

#include <gtest/gtest.h>

#include <array>

namespace orvia::test {
namespace {

constexpr int kTilingRasterWidth = 1920;
constexpr int kTilingRasterHeight = 1080;
using Transform = std::array<float, 8>;
const Transform kIdentity{1, 1, 0, 0, 1, 1, 0, 0};

class TilingCamera : public TestPrimitive, public ICameraRole
{
public:
    TilingCamera() : TestPrimitive(ptype::PerspectiveCamera) { SetMask(ptype::kMaskCamera); }
    bool GetProjectionMatrix(double matrix[16]) const override
    {
        TGLMatrix<double> projection;
        projection.Perspective(45.0, double(kTilingRasterWidth) / kTilingRasterHeight, 0.1, 100.0);
        projection.GetMatrix(matrix);
        return true;
    }
};

class TemplateTiling : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_output.canvasStandard = CS::ForSize(kTilingRasterWidth, kTilingRasterHeight);
        m_scene.SetDefaultFrameBuffer(&m_output);
        ASSERT_GE(m_scene.AddLink(new CNode(new TilingCamera, &m_scene, true), nullptr, -1, true), 0);
        m_template = new C3DTemplate;
        ASSERT_GE(m_scene.AddLink(new CNode(m_template, &m_scene, true), nullptr, -1, true), 0);
        LogFontA font;
        font.lfHeight = -48;
        std::strcpy(font.lfFaceName, "DejaVu Sans");
        m_template->ApplyDefaultFont(font);
        m_template->ReplaceText(QStringLiteral("AB CD"));
    }
    void TearDown() override
    {
        m_scene.Clear(CSceneGraph::kClearAll);
        m_scene.SetDefaultFrameBuffer(nullptr);
        CCharacterPrimitive::ClearDefaultFontData();
    }
    CCharacterPrimitive* CharacterAt(int32_t index) const
    {
        CRichTextPara* para = m_template->GetPara();
        const CRichTextGlyph* glyph = para->GetGlyph(para->GetChar(index)->GetFirstGlyph());
        return glyph && glyph->GetNode() ? dynamic_cast<CCharacterPrimitive*>(glyph->GetNode()->GetPrimitive())
                                         : nullptr;
    }
    Transform TransformAt(int32_t index) const { return CharacterAt(index)->GetBlockTextureTransform(); }
    // Where the character's box starts and ends across its group's texture.
    float StartU(int32_t index) const { return TransformAt(index)[2]; }
    float EndU(int32_t index) const { return TransformAt(index)[2] + TransformAt(index)[0]; }

    FakeSceneOutput m_output;
    CSceneGraph m_scene{false};
    C3DTemplate* m_template = nullptr;
};

TEST_F(TemplateTiling, TheBlockSpansTheWholeTextAndValuesAboveTheModesActAsTheBlock)
{
    m_template->SetTilingMode(C3DTemplate::kTilingBlock);
    EXPECT_EQ(m_template->GetTilingMode(), C3DTemplate::kTilingBlock);
    // The block's extents hold the characters' boxes with their side bearings.
    EXPECT_GE(StartU(0), 0.0f);
    EXPECT_LT(StartU(0), 0.05f) << "the first character starts the texture";
    EXPECT_LE(EndU(4), 1.0f);
    EXPECT_GT(EndU(4), 0.85f) << "the last one ends it";
    EXPECT_GT(StartU(3), EndU(1)) << "the space lies between the words";
    for (int32_t index : {0, 1, 3, 4})
        EXPECT_LT(TransformAt(index)[0], 0.5f) << "each character shows a part";
    const Transform a = TransformAt(0);
    m_template->SetTilingMode(12);
    EXPECT_EQ(TransformAt(0), a) << "12 spans as 4";
    EXPECT_EQ(m_template->GetTilingMode(), C3DTemplate::kTilingBlock) << "12 is not kept";
}

TEST_F(TemplateTiling, WordsSpanOnTheirOwnAndOffGivesEveryCharacterTheWholeTexture)
{
    m_template->SetTilingMode(C3DTemplate::kTilingBlock);
    const float blockStart = StartU(3);
    m_template->SetTilingMode(C3DTemplate::kTilingByWord);
    EXPECT_LT(StartU(0), 0.1f);
    EXPECT_GT(EndU(1), 0.75f);
    EXPECT_LT(StartU(3), 0.1f) << "the second word starts a texture of its own";
    EXPECT_GT(blockStart, 0.4f);
    EXPECT_GT(EndU(4), 0.75f);
    EXPECT_LE(EndU(4), 1.0f);
    m_template->SetTilingMode(C3DTemplate::kTilingOff);
    for (int32_t index : {0, 1, 3, 4})
        EXPECT_EQ(TransformAt(index), kIdentity);
}

TEST_F(TemplateTiling, SelectionModesActOnceAndARelayoutAppliesTheKeptModeAgain)
{
    m_template->SetTilingMode(C3DTemplate::kTilingBlock);
    const Transform spanned = TransformAt(0);
    m_template->SetSelectionRange(0, 1);
    m_template->SetTilingMode(C3DTemplate::kTilingSelectionByChar);
    EXPECT_EQ(TransformAt(0), kIdentity) << "the selected character by itself";
    EXPECT_NE(TransformAt(1), kIdentity) << "the others keep the block";
    EXPECT_EQ(m_template->GetTilingMode(), C3DTemplate::kTilingBlock);
    m_template->ReplaceText(QStringLiteral("AB CD"));
    EXPECT_EQ(TransformAt(0), spanned) << "the relayout spans the block again";

    // The whole selection as one group: [3, 5) is the second word.
    m_template->SetSelectionRange(3, 5);
    m_template->SetTilingMode(C3DTemplate::kTilingSelection);
    EXPECT_LT(StartU(3), 0.1f);
    EXPECT_GT(EndU(4), 0.75f);
}

TEST_F(TemplateTiling, EmptyGroupsAndRectanglesWithoutSizeSpanNothing)
{
    m_template->SetTilingMode(C3DTemplate::kTilingBlock);
    const Transform before = TransformAt(0);
    m_template->SetSelectionRange(2, 2);
    m_template->SetTilingMode(C3DTemplate::kTilingSelection);
    EXPECT_EQ(TransformAt(0), before) << "an empty selection spans nothing";

    C3DTemplateSubset subset(m_template);
    subset.AddChars(0, 5);
    subset.SpanTexture(0.0, 0.0, 0.0, 1.0);
    subset.SpanTexture(0.0, 0.0, 1.0, 0.0);
    EXPECT_EQ(TransformAt(0), before) << "no division by a size of 0";

    C3DTemplate empty;
    C3DTemplateSubset none(&empty);
    none.ApplyTiling(C3DTemplate::kTilingByWord, 0, 0);
    EXPECT_TRUE(none.empty());
}

TEST_F(TemplateTiling, UnscaledSpansTheTexturesOwnPixelSize)
{
    TempDir folder;
    const std::string file = folder.file("stripes.png");
    ASSERT_TRUE(WritePng(file, Image(256, 128)));
    const QString name = QString::fromStdString(file);
    m_template->GetDefaultCharacter()->Surfaces().Surface(0)->fileName = name;
    m_template->SetTilingMode(C3DTemplate::kTilingUnscaled);
    EXPECT_EQ(TransformAt(0), kIdentity) << "a texture the pool does not hold spans nothing";
    TexData record;
    ASSERT_TRUE(orvia::ServiceOrDefault<CTextureManager>().RetrieveTexture(&record, name, kTexPicture));
    m_template->SetTilingMode(C3DTemplate::kTilingUnscaled);
    CCharacterPrimitive* first = CharacterAt(0);
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    first->GetBufferBox(&x0, &x1, &y0, &y1, nullptr, nullptr, false);
    const double s = first->CharacterObject().GetScaleValue(true);
    const Transform t = first->GetBlockTextureTransform();
    const double pixel = m_template->GetScreenScale(false, true) / 10.0;
    ASSERT_GT(pixel, 0.0);
    EXPECT_NEAR((x1 - x0) * s / t[0] / pixel, 256.0, 0.01) << "256 pixels wide on the output";
    EXPECT_NEAR((y1 - y0) * s / t[1] / (m_template->GetScreenScale(true, true) / 10.0), 128.0, 0.01);
    EXPECT_TRUE(orvia::ServiceOrDefault<CTextureManager>().Release(name, kTexPicture));
}

} // namespace
} // namespace orvia::test
