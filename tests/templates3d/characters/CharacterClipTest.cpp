// A 3D character tested against its template's frame: outside of precise
// mode only a character wholly outside is clipped, with nothing changed;
// in precise mode (with JustifyClip) one that crosses an edge is cut, at 6
// decimals, logged and hidden, an edge touched exactly is not crossed, and
// with first-line justification only the bottom counts across the lines.
// A crawl whose glyphs the scene draws one by one leaves out the characters
// outside its frame.

#include "templates3d/Templates3dTestSupport.h"

#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/LogCapture.h"
#include "support/scene/RecordingGLSceneTest.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/template/JustificationWord.h"
#include "templates3d/template/Template3D.h"
#include "text/richtext/RichTextChar.h"
#include "text/richtext/RichTextGlyph.h"
#include "text/richtext/RichTextPara.h"

#include <gtest/gtest.h>

#include <string>

namespace orvia::test {
namespace {

constexpr double kCut = 0.01;

class CharacterClip : public CurrentGLSceneTest
{
protected:
    void SetUp() override
    {
        CurrentGLSceneTest::SetUp();
        m_template = new C3DTemplate;
        m_node = new CNode(m_template, &m_scene, true);
        ASSERT_GE(m_scene.AddLink(m_node, nullptr, -1, true), 0);
        m_template->SetWorldPerPixel(0.002);
        ASSERT_EQ(m_template->ParseRtf("{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs48 AB}"), S_OK);
        m_template->Editor().SetOption(C3DTemplateEditor::kJustifyClip, 1);
        const CRichTextChar* a = m_template->GetPara()->GetChar(0);
        const CRichTextGlyph* glyph = m_template->GetPara()->GetGlyph(a->GetFirstGlyph());
        ASSERT_TRUE(glyph && glyph->GetNode());
        m_character = dynamic_cast<CCharacterPrimitive*>(glyph->GetNode()->GetPrimitive());
        ASSERT_NE(m_character, nullptr);
        Measure();
        ASSERT_LT(m_e[0], m_e[1]);
        ASSERT_GT(m_e[2], m_e[3]);
    }
    // The character's state and extents where the layout now puts it.
    void Measure()
    {
        CNode* node = m_character->GetOwnerNode();
        m_state = node->GetAnimationState(node->GetStartFrame(), 0);
        ASSERT_NE(m_state, nullptr);
        m_character->GetExtents(m_e, m_state);
    }
    void TearDown() override
    {
        m_scene.Clear(CSceneGraph::kClearAll);
        CCharacterPrimitive::ClearDefaultFontData();
        CurrentGLSceneTest::TearDown();
    }
    // The frame box as offsets from the character's own extents.
    void SetFrame(double left, double right, double top, double bottom)
    {
        m_template->Editor().SetBox(m_e[0] + left, m_e[1] + right, m_e[2] + top, m_e[3] + bottom);
    }

    CSceneGraph m_scene{false};
    C3DTemplate* m_template = nullptr;
    CNode* m_node = nullptr;
    CCharacterPrimitive* m_character = nullptr;
    CAnimationState* m_state = nullptr;
    double m_e[4] = {};
};

TEST_F(CharacterClip, PreciseClippingCutsACharacterThatCrossesAnEdge)
{
    const int32_t top = justify::Word(justify::kLeft, justify::kTop);
    const int32_t firstLine = justify::Word(justify::kLeft, justify::kFirstLine);
    const struct
    {
        const char* name;
        int32_t justification;
        double left, right, top, bottom;
        const char* cut; // "", "H" or "V"
    } cases[] = {
        {"every edge touched exactly", top, 0, 0, 0, 0, ""},
        {"across the left edge", top, kCut, 0, 0, 0, "H"},
        {"across the right edge", top, 0, -kCut, 0, 0, "H"},
        {"past the right edge", top, -2, -2, 0, 0, "H"},
        {"its top above the frame", top, 0, 0, -kCut, 0, "V"},
        {"its top above the frame, first-line", firstLine, 0, 0, -kCut, 0, ""},
        {"its bottom below the frame, first-line", firstLine, 0, 0, 0, kCut, "V"},
        {"beyond 6 decimals", top, 1e-8, 0, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_character->ShowUnclipped();
        m_template->SetJustification(c.justification, true);
        Measure();
        SetFrame(c.left, c.right, c.top, c.bottom);
        LogCapture log;
        const std::string cut = c.cut;
        EXPECT_EQ(m_character->IsClipped(m_state, *m_template, true), !cut.empty());
        EXPECT_EQ(m_character->IsClippedH(), cut == "H");
        EXPECT_EQ(m_character->IsClippedV(), cut == "V");
        const auto lines = log.Lines("TextOps");
        std::string logged;
        for (const std::string& line : lines)
            logged += line;
        if (cut.empty()) {
            EXPECT_EQ(logged.find("clipped"), std::string::npos) << logged;
        } else {
            EXPECT_NE(logged.find("(line 0) clipped " + cut + " at "), std::string::npos) << logged;
        }
    }
    // A character whose top stands on the frame's bottom is cut.
    m_character->ShowUnclipped();
    m_template->SetJustification(top, true);
    Measure();
    const double height = m_e[2] - m_e[3];
    SetFrame(0, 0, height + 1, height);
    EXPECT_TRUE(m_character->IsClipped(m_state, *m_template, true));
    EXPECT_TRUE(m_character->IsClippedV());
}

TEST_F(CharacterClip, OutsidePreciseModeOnlyAWhollyOutsideCharacterIsClipped)
{
    const struct
    {
        const char* name;
        double left, right;
        bool clipped;
    } cases[] = {
        {"across the left edge", kCut, 0, false},
        {"wholly left of the frame", 5, 5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetFrame(c.left, c.right, 0, 0);
        EXPECT_EQ(m_character->IsClipped(m_state, *m_template, false), c.clipped);
        EXPECT_FALSE(m_character->IsClippedH()) << "nothing hidden";
    }
    // The frame's left edge on the character's right: outside.
    const double width = m_e[1] - m_e[0];
    SetFrame(width, width + 1, 0, 0);
    EXPECT_TRUE(m_character->IsClipped(m_state, *m_template, false));
    // Precise asked without JustifyClip is the quick test.
    m_template->Editor().SetOption(C3DTemplateEditor::kJustifyClip, 0);
    SetFrame(kCut, 0, 0, 0);
    EXPECT_FALSE(m_character->IsClipped(m_state, *m_template, true));
    EXPECT_FALSE(m_character->IsClippedH());
}

TEST_F(CharacterClip, TheCrawlsScrollOffsetMovesTheCharacterOutOfItsFrame)
{
    SetFrame(0, 0, 0, 0);
    m_template->Editor().SetLastScroll(-(m_e[1] - m_e[0]) - 1.0, 0.0);
    EXPECT_TRUE(m_character->IsClipped(m_state, *m_template, false));
}

TEST_F(CharacterClip, ACharacterDrawnOnItsOwnOutsideTheFrameDrawsNothing)
{
    m_template->SetAnimateElements(true);
    m_template->SetAnimationMode(C3DTemplateEditor::kCrawl);
    m_template->Editor().SetOption(C3DTemplateEditor::kJustifyClip, 0);
    m_template->Editor().SetOption(C3DTemplateEditor::kClipWhenIdle, 1);
    const int32_t frame = 0;
    const auto drawCalls = [&] {
        m_gl.ClearCalls();
        static_cast<CPrimitive*>(m_character)->DrawContent(m_state, &frame, 0);
        return m_gl.Calls().size();
    };
    SetFrame(-1, 1, 1, -1);
    EXPECT_GT(drawCalls(), 0u) << "inside: drawn";
    SetFrame(5, 5, 0, 0);
    EXPECT_EQ(drawCalls(), 0u) << "outside: left out";
    // The template drawing its own glyphs clips them its own way.
    m_gl.ClearCalls();
    m_template->RenderChildren(frame, 0, C3DTemplate::kRenderFill | C3DTemplate::kRenderOutline);
    EXPECT_FALSE(m_gl.Calls().empty());
    m_template->Editor().SetOption(C3DTemplateEditor::kClipWhenIdle, 0);
    EXPECT_GT(drawCalls(), 0u) << "an idle scene without option 2 does not clip";
}

} // namespace
} // namespace orvia::test
