// The surface properties of a 3D template as property operations reach it
// through its primitive: the selection set an automation range fills, the
// characters a setter changes (the selected glyphs, or with the whole text
// selected every glyph and the caret character; the default character
// always), the template's own ids (tiling mode, its own doubles, the mesh
// count and transparency readings) and the whole-text selection words.

#include "templates3d/Templates3dTestSupport.h"

#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/template/Template3D.h"
#include "text/richtext/RichTextChar.h"
#include "text/richtext/RichTextGlyph.h"
#include "text/richtext/RichTextPara.h"

#include <gtest/gtest.h>

#include <cstring>

namespace orvia::test {
namespace {

constexpr int32_t kDiffuse = 10;
constexpr int32_t kFace = 1;
constexpr double kRed = 0x0000FF;
constexpr double kBlue = 0xFF0000;

class TemplateSurfaceProperties : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_template = new C3DTemplate;
        ASSERT_GE(m_scene.AddLink(new CNode(m_template, &m_scene, true), nullptr, -1, true), 0);
        LogFontA font;
        font.lfHeight = -48;
        std::strcpy(font.lfFaceName, "DejaVu Sans");
        m_template->ApplyDefaultFont(font);
        m_template->ReplaceText(QStringLiteral("AB\rCD"));
        ASSERT_EQ(m_template->GetPara()->GetCharCount(), 5);
    }
    void TearDown() override
    {
        m_scene.Clear(CSceneGraph::kClearAll);
        CCharacterPrimitive::ClearDefaultFontData();
    }
    CNode* NodeAt(int32_t index) const
    {
        CRichTextPara* para = m_template->GetPara();
        const CRichTextGlyph* glyph = para->GetGlyph(para->GetChar(index)->GetFirstGlyph());
        return glyph ? glyph->GetNode() : nullptr;
    }
    double Diffuse(CPrimitive* primitive) const
    {
        double value = -1.0;
        EXPECT_TRUE(primitive->GetSurfaceDouble(kDiffuse, kFace, 0, &value));
        return value;
    }
    double DiffuseAt(int32_t index) const { return Diffuse(NodeAt(index)->GetPrimitive()); }
    // The operations as the property pages and automation call them.
    CPrimitive& AsPrimitive() const { return *m_template; }

    CSceneGraph m_scene{false};
    C3DTemplate* m_template = nullptr;
};

TEST_F(TemplateSurfaceProperties, ASelectedRangeTakesTheColourAndTheOtherGlyphsKeepTheirs)
{
    const double before = DiffuseAt(0);
    m_template->SetSelectionRange(1, 4);   // "B", the break, "C"
    EXPECT_TRUE(m_template->IsNodeSelected(NodeAt(1)));
    EXPECT_TRUE(m_template->IsNodeSelected(NodeAt(3)));
    EXPECT_FALSE(m_template->IsNodeSelected(NodeAt(0)));
    EXPECT_FALSE(m_template->IsNodeSelected(NodeAt(2)));   // breaks are never selected

    ASSERT_TRUE(AsPrimitive().SetSurfaceDouble(kDiffuse, kFace, 0, kRed));
    EXPECT_EQ(DiffuseAt(1), kRed);
    EXPECT_EQ(DiffuseAt(3), kRed);
    EXPECT_EQ(DiffuseAt(0), before);
    EXPECT_EQ(DiffuseAt(4), before);
    // The default character learns the look, and the template reads it.
    EXPECT_EQ(Diffuse(m_template->GetDefaultCharacter()), kRed);
    EXPECT_EQ(Diffuse(m_template), kRed);
}

TEST_F(TemplateSurfaceProperties, TheWholeTextReachesEveryGlyphAndTheCaretCharacter)
{
    m_template->SetSelection(0, -1);
    int32_t start = -1;
    int32_t end = -1;
    m_template->GetSelectionRange(&start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 6);   // n + 1: the caret past the whole text
    EXPECT_TRUE(m_template->SelectionReachesEnd());
    int32_t selected = 0;
    for (CNode* node = m_template->GetNextSelectedNode(nullptr); node; node = m_template->GetNextSelectedNode(node))
        ++selected;
    EXPECT_EQ(selected, 4);   // every character but the break
    EXPECT_EQ(m_template->GetCaretIndex(), 4);
    EXPECT_EQ(m_template->GetCaretSide(), 1);

    ASSERT_TRUE(AsPrimitive().SetSurfaceDouble(kDiffuse, kFace, 0, kBlue));
    for (int32_t index : {0, 1, 3, 4})
        EXPECT_EQ(DiffuseAt(index), kBlue) << index;
    EXPECT_EQ(Diffuse(m_template->GetCaretCharacter()), kBlue);
    EXPECT_EQ(Diffuse(m_template->GetDefaultCharacter()), kBlue);
}

TEST_F(TemplateSurfaceProperties, WithOnlyACaretOnlyTheDefaultCharacterChanges)
{
    const double before = DiffuseAt(0);
    m_template->SetSelection(2, 2);
    ASSERT_TRUE(m_template->IsSelectionEmpty());
    ASSERT_TRUE(AsPrimitive().SetSurfaceDouble(kDiffuse, kFace, 0, kRed));
    for (int32_t index : {0, 1, 3, 4})
        EXPECT_EQ(DiffuseAt(index), before) << index;
    EXPECT_NE(Diffuse(m_template->GetCaretCharacter()), kRed);
    EXPECT_EQ(Diffuse(m_template->GetDefaultCharacter()), kRed);
}

TEST_F(TemplateSurfaceProperties, SelectionSetRefusesForeignNodesAndKeptSelections)
{
    auto* stranger = new CNode(new CCharacterPrimitive('Z', 1), &m_scene, true);
    ASSERT_GE(m_scene.AddLink(stranger, nullptr, -1, true), 0);
    EXPECT_FALSE(m_template->AddSelectedNode(stranger));
    EXPECT_TRUE(m_template->IsSelectionEmpty());

    EXPECT_TRUE(m_template->AddSelectedNode(NodeAt(0)));
    EXPECT_FALSE(m_template->AddSelectedNode(NodeAt(0)));   // already there
    m_template->SetKeepSelection(true);
    EXPECT_FALSE(m_template->ClearSelection());
    EXPECT_FALSE(m_template->RemoveSelectedNode(NodeAt(0)));
    m_template->SetSelection(0, -1);
    EXPECT_EQ(m_template->GetNextSelectedNode(nullptr), NodeAt(0));
    EXPECT_EQ(m_template->GetNextSelectedNode(NodeAt(0)), nullptr);
    EXPECT_EQ(m_template->GetNextSelectedNode(NodeAt(1)), nullptr);   // not selected
    m_template->SetKeepSelection(false);
    EXPECT_TRUE(m_template->RemoveSelectedNode(NodeAt(0)));
    EXPECT_TRUE(m_template->IsSelectionEmpty());
}

TEST_F(TemplateSurfaceProperties, TheTemplatesOwnIdsAnswerFromTheTemplate)
{
    // 47: the tiling mode, set and read through the property operations.
    ASSERT_TRUE(AsPrimitive().SetSurfaceInt(47, 0, 0, C3DTemplate::kTilingByWord));
    EXPECT_EQ(m_template->GetTilingMode(), C3DTemplate::kTilingByWord);
    int32_t mode = -1;
    ASSERT_TRUE(AsPrimitive().GetSurfaceInt(47, 0, 0, &mode));
    EXPECT_EQ(mode, C3DTemplate::kTilingByWord);

    // 25: the glyphs' mesh counts summed.
    int32_t expected = 0;
    for (int32_t index : {0, 1, 3, 4}) {
        int32_t count = 0;
        ASSERT_TRUE(NodeAt(index)->GetPrimitive()->GetSurfaceInt(25, 0, 0, &count));
        expected += count;
    }
    int32_t sum = -1;
    ASSERT_TRUE(AsPrimitive().GetSurfaceInt(25, 0, 0, &sum));
    EXPECT_EQ(sum, expected);
    EXPECT_GT(sum, 0);

    // 16: the template's own double; surface 0 sets all three.
    ASSERT_TRUE(AsPrimitive().SetSurfaceDouble(16, 0, 0, 0.5));
    for (int32_t surface : {1, 2, 3}) {
        double value = -1.0;
        ASSERT_TRUE(AsPrimitive().GetSurfaceDouble(16, surface, 0, &value));
        EXPECT_EQ(value, 0.5) << surface;
    }

    // 5: the node's transparency at the current frame (none keyed: 0).
    double transparency = -1.0;
    ASSERT_TRUE(AsPrimitive().GetSurfaceDouble(5, 1, 0, &transparency));
    EXPECT_EQ(transparency, 0.0);
}

} // namespace
} // namespace orvia::test
