// The editor drawing of the base primitive: handle pick names and sizes,
// axis directions, the outline box and its state colour, the axis handles'
// names, colours and glyphs, and the motion path.

#include "support/scene/FakeSceneOutput.h"
#include "support/scene/SceneTestSupport.h"

#include "gl/GLSelect.h"
#include "platform/egl/GLHeaders.h"
#include "scene/animation/AnimationState.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/CanvasEditorView.h"
#include "scene/ports/SceneOutput.h"
#include "scene/primitive/3DMotionPath.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/gl/RecordingGL.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

namespace ptype = orvia::ptype;
using orvia::test::MakeNode;

// Answers GL_SELECT as its render mode while `selecting`.
class SelectingGL : public orvia::test::RecordingGL
{
public:
    void GetIntegerv(unsigned int pname, int* params) override
    {
        RecordingGL::GetIntegerv(pname, params);
        if (pname == GL_RENDER_MODE && params) {
            params[0] = selecting ? GL_SELECT : GL_RENDER;
        }
    }
    bool selecting = false;
};

class EditorView : public orvia::ICanvasEditorView
{
public:
    bool AreOutlinesShown() const override { return outlines; }
    bool IsOutlineSuppressed() const override { return suppressed; }
    const CPrimitive* GetCurrentObject() const override { return current; }
    const CSceneGraph* GetDocumentScene() const override { return scene; }
    bool IsDocumentTimelineNode(const CNode* node) const override
    {
        return std::find(timeline.begin(), timeline.end(), node) != timeline.end();
    }
    int32_t GetCurrentFrame() const override { return 0; }
    void DrawMotionPath(const C3DMotionPath& path, const CNode& node) override
    {
        paths.push_back(&path);
        pathNodes.push_back(&node);
    }

    bool outlines = true;
    bool suppressed = false;
    const CPrimitive* current = nullptr;
    const CSceneGraph* scene = nullptr;
    std::vector<const CNode*> timeline;
    std::vector<const C3DMotionPath*> paths;
    std::vector<const CNode*> pathNodes;
};

class PrimitiveEditorDrawing : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        orvia::RegisterGLObjects(&m_gl, &m_gl, &m_gl, nullptr, &m_gl);
        ASSERT_TRUE(m_gl.MakeCurrent(&m_context, nullptr));
        m_output.editorView = &m_view;
        m_scene.SetDefaultFrameBuffer(&m_output);
        m_view.scene = &m_scene;
        Add(ptype::PerspectiveCamera, "Camera");
        m_node = Add(ptype::Image2D, "Box");
        m_view.timeline = {m_node};
        ASSERT_TRUE(m_scene.AddTimelineNode(m_node));
        const float box[6] = {-1, 1, -2, 2, 0, 0};
        m_node->GetPrimitive()->SetExtents(box);
    }
    void TearDown() override
    {
        m_scene.SetDefaultFrameBuffer(nullptr);
        m_gl.MakeCurrent(nullptr, nullptr);
        orvia::RegisterGLObjects(nullptr, nullptr, nullptr, nullptr, nullptr);
        SceneTest::TearDown();
    }
    CNode* Add(int32_t type, const QString& name, CNode* parent = nullptr)
    {
        CNode* node = MakeNode(type, name);
        EXPECT_GE(m_scene.AddLink(node, parent, -1, false), 0);
        return node;
    }
    std::vector<std::string> Calls(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const std::string& call : m_gl.Calls()) {
            if (call.rfind(prefix, 0) == 0) {
                out.push_back(call);
            }
        }
        return out;
    }
    static std::string Name(int32_t name) { return "(0x" + Hex(name) + ")"; }
    static std::string Hex(int32_t value)
    {
        char text[16];
        std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(value));
        return text;
    }

    SelectingGL m_gl;
    int m_context = 0;
    EditorView m_view;
    orvia::test::FakeSceneOutput m_output;
    CSceneGraph m_scene{false};
    CNode* m_node = nullptr;
};

TEST(PrimitiveHandleHelpers, PickNamesBySetAndHandle)
{
    struct Case
    {
        int32_t handle;
        int32_t set;
        int32_t name;
    };
    const Case cases[] = {
        {1, 0, 800002}, {2, 0, 800003}, {3, 0, 800007}, {4, 0, 800004}, {5, 0, 800005}, {6, 0, 800006},
        {3, 1, 800021}, {2, 2, 800010}, {1, 3, 800023}, {7, 0, -1},     {0, 2, -1},     {1, 5, 800000},
        {1, -1, 800000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CPrimitive::GetHandlePickName(c.handle, c.set), c.name) << c.handle << "/" << c.set;
    }
}

TEST(PrimitiveHandleHelpers, ScaleAndAxisDirections)
{
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float centre[3] = {3, -2, 7};
    for (float size : {0.3f, 1.0f, 5.0f}) {
        EXPECT_NEAR(CPrimitive::GetHandleScale(size, identity, centre), 1.0f, 1e-5);
    }
    // Y drawn three times as long: the longest image decides.
    const float stretched[16] = {1, 0, 0, 0, 0, 3, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
    EXPECT_NEAR(CPrimitive::GetHandleScale(0.5f, stretched, centre), 3.0f, 1e-5);

    // A quarter turn about Z: X points along Y, Y along -X.
    const float turned[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 4, 5, 6, 1};
    orvia::test::TestPrimitive primitive;
    const float box[6] = {-1, 1, -1, 1, -1, 1};
    primitive.SetExtents(box);
    primitive.ComputeAxisDirections(0.3f, turned, centre);
    const std::array<float, 9> expected = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(primitive.GetAxisDirections()[i], expected[i], 1e-6) << i;
    }
}

TEST(PrimitiveHandleHelpers, GlyphKinds)
{
    orvia::test::RecordingGL gl;
    const auto quads = [&gl](int32_t kind, bool flag) {
        gl.ClearCalls();
        CPrimitive::DrawHandleGlyph(&gl, kind, flag, 1.0f, 4.0f);
        const auto calls = gl.Calls();
        return std::count(calls.begin(), calls.end(), "Begin(0x7)"); // GL_QUADS
    };
    EXPECT_EQ(quads(2, false), 1) << "a cube";
    EXPECT_EQ(quads(3, true), 1) << "one cube while selecting";
    EXPECT_EQ(quads(3, false), 4) << "four small cubes";
    EXPECT_EQ(quads(1, false), 0) << "a sphere is strips";
    gl.ClearCalls();
    CPrimitive::DrawHandleGlyph(&gl, 0, false, 1.0f, 4.0f);
    const auto calls = gl.Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Begin(0x8)"), 4) << "a cone of four stacks";
}

TEST_F(PrimitiveEditorDrawing, OutlineColourTellsTheState)
{
    CPrimitive* primitive = m_node->GetPrimitive();
    HandleRequest request;
    struct Case
    {
        bool current;
        QString activeName;
        std::string colour;
    };
    const Case cases[] = {
        {true, "Default", "Color4fv([0, 1, 0, 1])"},
        {false, "Default", "Color4fv([1, 1, 0, 1])"},
        {false, "Other", "Color4fv([1, 0, 0, 1])"},
    };
    for (const Case& c : cases) {
        m_view.current = c.current ? primitive : nullptr;
        m_scene.SetActiveTransformName(c.activeName);
        m_gl.ClearCalls();
        EXPECT_TRUE(primitive->DrawOutline(&request, &m_gl));
        const auto colours = Calls("Color4fv");
        ASSERT_FALSE(colours.empty());
        EXPECT_EQ(colours.front(), c.colour);
        const auto names = Calls("PushName");
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names.front(), "PushName" + Name(200000 + m_node->GetId()));
        // The handles are drawn for an object that is not the one under edit.
        EXPECT_EQ(names.size(), c.current ? 1u : 2u);
        EXPECT_EQ(Calls("Begin(0x7)").size(), 1u) << "the box";
    }
    m_scene.SetActiveTransformName("Default");
}

TEST_F(PrimitiveEditorDrawing, OutlineIsRefusedWhereNoneBelongs)
{
    CPrimitive* primitive = m_node->GetPrimitive();
    HandleRequest request;
    ASSERT_TRUE(primitive->DrawOutline(&request, &m_gl));
    m_view.outlines = false;
    EXPECT_FALSE(primitive->DrawOutline(&request, &m_gl)) << "outlines off";
    m_view.outlines = true;
    m_view.suppressed = true;
    EXPECT_FALSE(primitive->DrawOutline(&request, &m_gl)) << "suppressed";
    m_view.suppressed = false;
    m_scene.SetOutlineSuppress(2);
    EXPECT_FALSE(primitive->DrawOutline(&request, &m_gl)) << "the scene's outline-suppress word";
    m_scene.SetOutlineSuppress(0);
    EXPECT_TRUE(primitive->DrawOutline(&request, &m_gl)) << "the word cleared";
    m_output.fieldPlay = true;
    EXPECT_FALSE(primitive->DrawOutline(&request, &m_gl)) << "fields";
    m_output.fieldPlay = false;
    m_output.editorView = nullptr;
    EXPECT_FALSE(primitive->DrawOutline(&request, &m_gl)) << "no view";
    m_output.editorView = &m_view;
    CNode* loop = Add(ptype::Loop, "Loop");
    EXPECT_FALSE(loop->GetPrimitive()->DrawOutline(&request, &m_gl)) << "a timeline control";
    // Not a timeline node of the scene the document shows, and not under edit.
    CNode* child = Add(ptype::Image2D, "Child", m_node);
    EXPECT_FALSE(child->GetPrimitive()->DrawOutline(&request, &m_gl));
    m_view.current = child->GetPrimitive();
    EXPECT_TRUE(child->GetPrimitive()->DrawOutline(&request, &m_gl));
    // Outlines off: an auto-spacing group only measures, and draws nothing.
    m_view.outlines = false;
    auto* group = new orvia::test::TestPrimitive(ptype::AutoSpacingGroup);
    delete m_node->SetPrimitive(group);
    m_gl.ClearCalls();
    EXPECT_TRUE(group->DrawOutline(&request, &m_gl));
    EXPECT_TRUE(Calls("PushName").empty());
}

TEST_F(PrimitiveEditorDrawing, PickingDrawsNoBoxForAChildlessObject)
{
    CPrimitive* primitive = m_node->GetPrimitive();
    m_view.current = primitive; // no handles either
    HandleRequest request;
    m_gl.selecting = true;
    m_gl.ClearCalls();
    EXPECT_TRUE(primitive->DrawOutline(&request, &m_gl));
    EXPECT_EQ(Calls("PushName").size(), 1u);
    EXPECT_TRUE(Calls("Begin").empty());
    // With a child the box is drawn for picking as well.
    Add(ptype::Image2D, "Child", m_node);
    m_gl.ClearCalls();
    EXPECT_TRUE(primitive->DrawOutline(&request, &m_gl));
    EXPECT_EQ(Calls("Begin(0x7)").size(), 1u);
}

TEST_F(PrimitiveEditorDrawing, HandlesNameTheirAxesAndSquares)
{
    CPrimitive* primitive = m_node->GetPrimitive();
    CAnimationState* state = m_node->GetAnimationState(m_node->GetStartFrame(), 0, true);
    ASSERT_NE(state, nullptr);
    EXPECT_FALSE(primitive->DrawAxisHandles(nullptr, false, state)) << "no request";

    HandleRequest request;
    request.handleSet = 2;
    request.options = HandleRequest::kSquares;
    m_gl.ClearCalls();
    ASSERT_TRUE(primitive->DrawAxisHandles(&request, false, state));
    EXPECT_EQ(Calls("PushName"), (std::vector<std::string>{"PushName" + Name(800000)}));
    // Set 2: squares X-Y, X-Z, Y-Z, then the axes Z, Y, X.
    std::vector<std::string> expected;
    for (int32_t name : {800014, 800012, 800013, 800011, 800010, 800009}) {
        expected.push_back("LoadName" + Name(name));
    }
    EXPECT_EQ(Calls("LoadName"), expected);
    EXPECT_EQ(Calls("PopName").size(), 1u);
    EXPECT_EQ(Calls("CallLists").size(), 6u) << "x, -x, y, -y, z, -z";

    // In a scene without a camera nothing is drawn.
    CSceneGraph bare(false);
    bare.SetDefaultFrameBuffer(&m_output);
    CNode* lone = MakeNode(ptype::Image2D, "Lone");
    ASSERT_GE(bare.AddLink(lone, nullptr, -1, false), 0);
    CAnimationState* loneState = lone->GetAnimationState(lone->GetStartFrame(), 0, true);
    ASSERT_NE(loneState, nullptr);
    EXPECT_FALSE(lone->GetPrimitive()->DrawAxisHandles(&request, false, loneState));
    bare.SetDefaultFrameBuffer(nullptr);
}

TEST_F(PrimitiveEditorDrawing, HighlightedAxesTurnYellow)
{
    CPrimitive* primitive = m_node->GetPrimitive();
    CAnimationState* state = m_node->GetAnimationState(m_node->GetStartFrame(), 0, true);
    ASSERT_NE(state, nullptr);
    HandleRequest request;
    request.options = HandleRequest::kGlyphs | HandleRequest::kSquares;
    const auto yellow = [this] {
        const auto lines = Calls("Color3f(1, 1, 0)");
        const auto glyphs = Calls("Color4fv([1, 1, 0, 1])");
        const auto fills = Calls("Color4fv([1, 1, 0, 0.35])");
        return std::to_string(lines.size()) + "/" + std::to_string(glyphs.size()) + "/"
            + std::to_string(fills.size());
    };
    m_gl.ClearCalls();
    ASSERT_TRUE(primitive->DrawAxisHandles(&request, false, state));
    EXPECT_EQ(yellow(), "0/0/0");
    // X and Z: their lines (two halves each), their four glyphs and the X-Z
    // square (four edges, one fill) are yellow.
    primitive->SetHighlightedAxes(0x5);
    m_gl.ClearCalls();
    ASSERT_TRUE(primitive->DrawAxisHandles(&request, false, state));
    EXPECT_EQ(yellow(), "8/4/1");
}

TEST_F(PrimitiveEditorDrawing, MotionPathOfATimelineNode)
{
    CPrimitive* primitive = m_node->GetPrimitive();
    C3DMotionPath path(primitive);
    primitive->SetMotionPath(&path);
    primitive->DrawMotionPath(&m_gl);
    EXPECT_TRUE(m_view.paths.empty()) << "not shown";
    primitive->SetShowMotionPath(true);
    primitive->DrawMotionPath(&m_gl);
    ASSERT_EQ(m_view.paths.size(), 1u);
    EXPECT_EQ(m_view.paths[0], &path);
    EXPECT_EQ(m_view.pathNodes[0], m_node);

    // Another scene in the document, or a node outside the timeline: nothing.
    CSceneGraph other(false);
    m_view.scene = &other;
    primitive->DrawMotionPath(&m_gl);
    m_view.scene = &m_scene;
    m_view.timeline.clear();
    primitive->DrawMotionPath(&m_gl);
    EXPECT_EQ(m_view.paths.size(), 1u);
    // A group is drawn where its first timeline child stands.
    CNode* child = Add(ptype::Image2D, "Child", m_node);
    m_view.timeline = {child};
    m_gl.ClearCalls();
    primitive->DrawMotionPath(&m_gl);
    EXPECT_EQ(m_view.paths.size(), 2u);
    EXPECT_EQ(Calls("Translatef").size(), 1u);
    primitive->SetMotionPath(nullptr);
}

} // namespace
