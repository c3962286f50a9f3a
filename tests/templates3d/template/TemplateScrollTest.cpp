// A 3D crawl or roll drawn by its own glyph nodes moves as the frames go
// by: its node's transformation translates by the rate per frame from the
// node's start, half a frame more on the second field, left for a crawl and
// up for a roll (the other way reversed); a Static or Type On template stays.
// While the editor's outline of a crawl or roll is drawn, the caret is kept
// inside the text frame.

#include "templates3d/Templates3dTestSupport.h"

#include "scene/graph/SceneGraph.h"
#include "scene/animation/AnimationState.h"
#include "scene/node/Node.h"
#include "scene/animation/Transformation.h"
#include "scene/ports/CanvasEditorView.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/scene/FakeSceneOutput.h"
#include "support/scene/RecordingGLSceneTest.h"
#include "support/scene/SceneTestSupport.h"
#include "templates3d/template/Template3D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace orvia::test {
namespace {

constexpr int32_t kScrollStart = 100;
constexpr int32_t kScrollEnd = 200;
// The scene's play-state bit of elements that play their frames.
constexpr uint32_t kElementsPlaying = 0x1u;

class TemplateScroll : public CurrentGLSceneTest
{
protected:
    void SetUp() override
    {
        CurrentGLSceneTest::SetUp();
        m_template = new C3DTemplate;
        m_node = new CNode(m_template, &m_scene, true);
        ASSERT_GE(m_scene.AddLink(m_node, nullptr, -1, true), 0);
        ASSERT_TRUE(m_node->SetStartFrame(kScrollStart, false));
        ASSERT_TRUE(m_node->SetEndFrame(kScrollEnd, false, false));
        m_template->Editor().SetRate(2.0);
    }
    void TearDown() override
    {
        m_scene.Clear(CSceneGraph::kClearAll);
        CurrentGLSceneTest::TearDown();
    }
    // The translations the node's transformation made at a frame and field,
    // beyond those of its animation state.
    std::string ScrollAt(int32_t frame, int32_t field)
    {
        m_gl.ClearCalls();
        CPrimitive* primitive = m_template;
        primitive->Transform(nullptr, frame, field, false, true, true, true);
        return Translations();
    }
    std::string Translations() const
    {
        std::string noted;
        for (const std::string& call : m_gl.Calls()) {
            if (call.rfind("Translatef", 0) == 0)
                noted += call;
        }
        return noted;
    }

    CSceneGraph m_scene{false};
    C3DTemplate* m_template = nullptr;
    CNode* m_node = nullptr;
};

TEST_F(TemplateScroll, ACrawlOrRollMovesItsRatePerFrameAndHalfOfItPerField)
{
    const struct
    {
        const char* name;
        int32_t mode;
        bool reverse;
        int32_t frame;
        int32_t field;
        const char* translation;
    } cases[] = {
        {"a crawl ten frames on", C3DTemplateEditor::kCrawl, false, 110, 0, "Translatef(-20, 0, 0)"},
        {"its second field", C3DTemplateEditor::kCrawl, false, 110, 1, "Translatef(-21, 0, 0)"},
        {"a reversed crawl", C3DTemplateEditor::kCrawl, true, 110, 0, "Translatef(20, 0, 0)"},
        {"before the node starts", C3DTemplateEditor::kCrawl, false, 90, 0, "Translatef(0, 0, 0)"},
        {"at the last frame, no half frame", C3DTemplateEditor::kCrawl, false, kScrollEnd, 1, "Translatef(-200, 0, 0)"},
        {"past the end: the end and one", C3DTemplateEditor::kCrawl, false, 500, 0, "Translatef(-202, 0, 0)"},
        {"a roll goes up", C3DTemplateEditor::kRoll, false, 110, 0, "Translatef(0, 20, 0)"},
        {"a reversed roll goes down", C3DTemplateEditor::kRoll, true, 110, 0, "Translatef(0, -20, 0)"},
        {"a static template stays", C3DTemplateEditor::kStatic, false, 110, 0, ""},
        {"a type-on stays", C3DTemplateEditor::kTypeOn, false, 110, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_template->SetAnimationMode(c.mode);
        m_template->Editor().SetOption(C3DTemplateEditor::kReverseScroll, c.reverse ? 1 : 0);
        EXPECT_EQ(ScrollAt(c.frame, c.field), c.translation);
    }
}

TEST_F(TemplateScroll, TheLastScrollKeptIsTheOffsetOfTheLastKeptTransform)
{
    m_template->SetAnimationMode(C3DTemplateEditor::kRoll);
    m_template->SetStoreMatrix(true, false);
    ScrollAt(110, 0);
    EXPECT_EQ(m_template->Editor().GetLastScroll(), (std::array<double, 2>{0.0, 20.0}));
    // Without the store-matrix switch the kept offset stays.
    m_template->SetStoreMatrix(false, false);
    ScrollAt(120, 0);
    EXPECT_EQ(m_template->Editor().GetLastScroll(), (std::array<double, 2>{0.0, 20.0}));
    // A template that stops moving keeps (0, 0).
    m_template->SetStoreMatrix(true, false);
    m_template->SetAnimationMode(C3DTemplateEditor::kStatic);
    ScrollAt(130, 0);
    EXPECT_EQ(m_template->Editor().GetLastScroll(), (std::array<double, 2>{0.0, 0.0}));
}

TEST_F(TemplateScroll, AGlyphNodeMovesWithItsTemplatesScroll)
{
    // A glyph node's transformation takes its parent's first: the template's
    // scroll moves every glyph drawn below it, on air taken at the frame.
    m_scene.SetPlayStateWord(kElementsPlaying);
    m_template->SetAnimationMode(C3DTemplateEditor::kCrawl);
    auto* glyph = new CNode(new CPrimitive, &m_scene, true);
    ASSERT_GE(m_scene.AddLink(glyph, m_node, -1, true), 0);
    CAnimationState* state = glyph->GetAnimationState(110, 0);
    ASSERT_NE(state, nullptr);
    m_gl.ClearCalls();
    glyph->GetPrimitive()->Transform(state, 110, 0, true, true, true, true);
    std::string all;
    for (const std::string& call : m_gl.Calls())
        all += call + "\n";
    EXPECT_NE(Translations().find("Translatef(-20, 0, 0)"), std::string::npos) << all;
}

TEST_F(TemplateScroll, ATransformWithoutTranslationDoesNotScroll)
{
    m_template->SetAnimationMode(C3DTemplateEditor::kCrawl);
    m_gl.ClearCalls();
    m_template->Transform(nullptr, 110, 0, false, true, true, false);
    for (const std::string& call : m_gl.Calls())
        EXPECT_EQ(call.rfind("Translatef", 0), std::string::npos) << call;
}

// While the edit overlay is drawn over a crawl or roll whose frame is laid
// out with JustifyClip, the scroll offset keeps the caret (the pivot) in
// the frame; the margin at the top is the caret line's height (0.4 when
// nothing measures it).
TEST_F(TemplateScroll, TheOverlayKeepsTheCaretInsideTheFrame)
{
    m_template->SetAnimateElements(false);
    m_template->Editor().SetBox(-2.0, 2.0, 1.0, -1.0);
    m_template->Editor().SetOption(C3DTemplateEditor::kFrameLaidOut, 1);
    m_template->Editor().SetOption(C3DTemplateEditor::kJustifyClip, 1);
    m_template->SetAnimationMode(C3DTemplateEditor::kCrawl);
    const struct
    {
        const char* name;
        double x;
        double y;
        int32_t frame;
        const char* translation;
    } cases[] = {
        {"inside: unchanged", 0.0, 0.0, kScrollStart, "Translatef(0, 0, 0)"},
        {"1.0 beyond the right edge", 3.0, 0.0, kScrollStart, "Translatef(-1, 0, 0)"},
        {"left of the frame", -5.0, 0.0, kScrollStart, "Translatef(3, 0, 0)"},
        {"below the frame", 0.0, -3.0, kScrollStart, "Translatef(0, 2, 0)"},
        {"crawled out to the left, brought back", 0.0, 0.0, kScrollStart + 2, "Translatef(-2, 0, 0)"},
        {"crawled further: held at the left edge", 0.0, 0.0, kScrollStart + 5, "Translatef(-2, 0, 0)"},
    };
    m_template->SetOutlineDrawing(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_template->SetCenter(c.x, c.y, C3DTemplateEditor::kDefaultDepth);
        EXPECT_EQ(ScrollAt(c.frame, 0), c.translation);
    }

    // Above the top less the margin.
    m_template->SetStoreMatrix(true, false);
    m_template->SetCenter(0.0, 0.9, C3DTemplateEditor::kDefaultDepth);
    ScrollAt(kScrollStart, 0);
    EXPECT_NEAR(m_template->Editor().GetLastScroll()[1], 1.0 - 0.4 - 0.9, 1e-9);

    // Without the overlay the crawl moves as always.
    m_template->SetOutlineDrawing(false);
    m_template->SetCenter(3.0, 0.0, C3DTemplateEditor::kDefaultDepth);
    EXPECT_EQ(ScrollAt(kScrollStart + 5, 0), "Translatef(-10, 0, 0)");
}

TEST_F(TemplateScroll, TheCaretIsLeftAloneOutsideACrawlOrRollWithAFrame)
{
    m_template->SetAnimateElements(false);
    m_template->Editor().SetBox(-2.0, 2.0, 1.0, -1.0);
    m_template->Editor().SetOption(C3DTemplateEditor::kJustifyClip, 1);
    m_template->SetCenter(3.0, 0.0, C3DTemplateEditor::kDefaultDepth);
    m_template->SetOutlineDrawing(true);
    m_template->SetAnimationMode(C3DTemplateEditor::kCrawl);
    EXPECT_EQ(ScrollAt(kScrollStart, 0), "Translatef(0, 0, 0)") << "the frame is not laid out";
    m_template->Editor().SetOption(C3DTemplateEditor::kFrameLaidOut, 1);
    m_template->SetAnimationMode(C3DTemplateEditor::kStatic);
    EXPECT_EQ(ScrollAt(kScrollStart, 0), "Translatef(0, 0, 0)") << "a static template draws in place";
    // Glyphs that are objects of their own take no overlay offset.
    m_template->SetOutlineDrawing(false);
    m_template->SetAnimateElements(true);
    m_template->SetOutlineDrawing(true);
    EXPECT_FALSE(m_template->IsOutlineDrawing());
    EXPECT_EQ(ScrollAt(kScrollStart, 0), "");
}

// The canvas editor as the outline draw asks it: outlines shown, the
// template a timeline object of the scene it shows.
class OutlineEditorView : public ICanvasEditorView
{
public:
    bool AreOutlinesShown() const override { return true; }
    bool IsOutlineSuppressed() const override { return false; }
    const CPrimitive* GetCurrentObject() const override { return nullptr; }
    const CSceneGraph* GetDocumentScene() const override { return scene; }
    bool IsDocumentTimelineNode(const CNode*) const override { return true; }
    int32_t GetCurrentFrame() const override { return 0; }
    void DrawMotionPath(const C3DMotionPath&, const CNode&) override {}
    const CSceneGraph* scene = nullptr;
};

TEST_F(TemplateScroll, TheEditorsOutlineOfACrawlKeepsTheCaretInTheFrameAndPopsWhatItPushed)
{
    // The canvas draws with a window context; the outline is never drawn
    // into a pbuffer.
    RegisterGLObjects(&m_gl, &m_gl, &m_gl, nullptr, &m_gl);
    FakeSceneOutput output;
    OutlineEditorView view;
    view.scene = &m_scene;
    output.editorView = &view;
    m_scene.SetDefaultFrameBuffer(&output);
    struct Detach
    {
        CSceneGraph& scene;
        ~Detach() { scene.SetDefaultFrameBuffer(nullptr); }
    } detach{m_scene};
    ASSERT_GE(m_scene.AddLink(MakeNode(ptype::PerspectiveCamera, QStringLiteral("Camera")), nullptr, -1, false), 0);
    ASSERT_TRUE(m_scene.AddTimelineNode(m_node));
    m_node->GetActiveTransformation()->SetCurrentFrame(kScrollStart);
    m_template->SetAnimateElements(false);
    m_template->Editor().SetBox(-2.0, 2.0, 1.0, -1.0);
    m_template->Editor().SetOption(C3DTemplateEditor::kFrameLaidOut, 1);
    m_template->Editor().SetOption(C3DTemplateEditor::kJustifyClip, 1);
    m_template->SetAnimationMode(C3DTemplateEditor::kCrawl);
    m_template->SetCenter(3.0, 0.0, C3DTemplateEditor::kDefaultDepth);

    HandleRequest request;
    m_gl.ClearCalls();
    CPrimitive* primitive = m_template;
    ASSERT_TRUE(primitive->DrawOutline(&request, nullptr));
    const std::vector<std::string> calls = m_gl.Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Translatef(-1, 0, 0)"), calls.end())
        << "the caret 1.0 beyond the right edge is brought back";
    auto count = [](const std::vector<std::string>& noted, const std::string& name) {
        return std::count_if(noted.begin(), noted.end(),
                             [&name](const std::string& call) { return call.rfind(name + "(", 0) == 0; });
    };
    EXPECT_GT(count(calls, "PushMatrix"), 0);
    EXPECT_EQ(count(calls, "PushMatrix"), count(calls, "PopMatrix"));
    EXPECT_GT(count(calls, "PushAttrib"), 0);
    EXPECT_EQ(count(calls, "PushAttrib"), count(calls, "PopAttrib"));
    EXPECT_FALSE(m_template->IsOutlineDrawing()) << "only while the outline is drawn";
    // Outside the outline the crawl moves as always.
    EXPECT_EQ(ScrollAt(kScrollStart + 5, 0), "Translatef(-10, 0, 0)");

    output.editorView = nullptr;
    m_gl.ClearCalls();
    EXPECT_FALSE(primitive->DrawOutline(&request, nullptr)) << "no canvas editor";
    EXPECT_EQ(count(m_gl.Calls(), "PopMatrix"), 0);
}

} // namespace
} // namespace orvia::test
