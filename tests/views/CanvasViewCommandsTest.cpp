// The canvas view's menu commands through its command table: the motion
// path edited point by point (copies of single coordinates, linear points,
// deleting down to no path, the confirmations), the view-angle kinds, the
// manipulator's options, the objects' play-out locks and visibility, the
// frames switch and the canvas colour, and the layout on a resize.

#include "views/MfcglView.h"

#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "document/ports/InputState.h"
#include "document/DocumentCommands.h"
#include "gl/DualGL.h"
#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/ImageRegistration.h"
#include "output/ViewAngle.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/egl/EglContext.h"
#include "platform/messaging/Messaging.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/MacroRecording.h"
#include "scene/ports/SceneDocument.h"
#include "scene/primitive/3DMotionPath.h"
#include "scene/primitive/Primitive.h"
#include "text/window/Window2D.h"
#include "views/CanvasBackgroundSettings.h"
#include "views/CanvasOutputs.h"
#include "views/ports/CanvasFrame.h"

#include "support/AnsweringPresenter.h"
#include "support/CanvasCamera.h"
#include "support/WidgetApplication.h"

#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include <array>
#include <memory>
#include <vector>

namespace orvia::test {
namespace {

using namespace orvia::cmd;

const CS kCommandsCanvas(720, 486, 9, 10, 0, 0, 29.97f);

class CommandLines : public IMacroRecorder
{
public:
    bool IsRecording() const override { return true; }
    void RecordLine(const QString& line) override { lines.push_back(line); }
    std::vector<QString> lines;
};

class CommandKeys : public IInputState
{
public:
    bool ControlDown() const override { return control; }
    bool ShiftDown() const override { return false; }
    bool PrimaryButtonDown() const override { return false; }
    bool ArrowKeyDown() const override { return false; }
    bool control = false;
};

// A frame around the view: it keeps the Reset View state it is told and
// leaves the scroll bars where the view made them.
class CommandsFrame : public views::ICanvasFrame
{
public:
    void SetTransportState(int32_t) override {}
    bool OnFrameCommand(uint32_t) override { return false; }
    void SetResetViewEnabled(bool enabled) override { resetEnabled = enabled; }
    void PlaceCanvasScrollBars(QScrollBar* across, QScrollBar* upDown) override { bars = {across, upDown}; }
    bool LoadBarState() override
    {
        ++barStateLoads;
        return true;
    }
    int barStateLoads = 0;
    bool resetEnabled = true;
    std::array<QScrollBar*, 2> bars{};
};

class CanvasViewCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WidgetApplication();
        if (!EglContext::Root())
            GTEST_SKIP() << "OpenGL cannot start: " << EglContext::RootError();
        CDualGL::Register();
        static const bool registered = [] {
            // (Not the camera and light kinds: registered in this process they
            // change what the object captures of the suites beside it read.)
            CWindow2D::RegisterKinds();
            RegisterImagePrimitive();
            return true;
        }();
        (void)registered;
        for (const char* key : {"Manipulator", "Preference"})
            orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QString::fromLatin1(key));
        orvia::ServiceOrDefault<PromptService>().SetHeadless(true);
        m_document = std::make_unique<CTimelineDoc>(std::make_unique<CFrameBufferMgr>());
        m_document->OnNewDocument();
        m_documentService = std::make_unique<ScopedService<ISceneDocument>>(m_document.get());
        m_current = std::make_unique<ScopedService<CTimelineDoc>>(m_document.get());
        m_document->GetFrameBufferMgr()->StartFrameBuffers();
        m_outputs = std::make_unique<CCanvasOutputs>(*m_document->GetFrameBufferMgr(), kCommandsCanvas);
        m_outputs->Bind(nullptr);
        m_buffer = m_outputs->CurrentFrameBuffer();
        ASSERT_NE(m_buffer, nullptr);
        ASSERT_TRUE(m_buffer->AddSceneToPlayMap(true, 0, true));
        m_scene = m_buffer->GetScene();
        ASSERT_NE(m_scene, nullptr);
        if (!m_scene->GetDefaultFrameBuffer())
            m_scene->SetDefaultFrameBuffer(m_buffer);
        if (!m_scene->GetCamera()) {
            ASSERT_NE(AddCanvasCamera(*m_scene), nullptr);
        }
        m_view = std::make_unique<CMfcglView>(m_document.get());
        ASSERT_TRUE(m_view->OnCreate());
        m_outputs->Bind(m_view.get());
        m_view->AttachFrameBuffer(m_buffer);
        m_view->resize(kCommandsCanvas.width, kCommandsCanvas.height);
        m_view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
    }
    void TearDown() override
    {
        orvia::ServiceOrDefault<PromptService>().SetPresenter(nullptr);
        if (m_view) {
            m_outputs->Unbind();
            m_view->DetachDocument();
        }
        m_view.reset();
        if (m_outputs)
            m_outputs->Unbind();
        m_outputs.reset();
        if (m_document) {
            m_document->OnCloseDocument();
            m_document->GetFrameBufferMgr()->DeleteAll();
        }
        m_current.reset();
        m_documentService.reset();
        m_document.reset();
    }

    // An object with a position key at each frame (x, y and z from the rows).
    CNode* AddMovingObject(const char* name, const std::vector<std::array<double, 4>>& keys)
    {
        auto* image = new C2DObjectPrimitive;
        CNode* node = m_view->CreateNode(image, QString::fromUtf8(name), 0.0, 0.0, 1.0, 1.0, false, 0, -1);
        node->AddRef();
        EXPECT_GE(m_scene->AddLink(node, nullptr, -1, true), 0);
        node->Release();
        for (const auto& key : keys) {
            const auto frame = static_cast<int32_t>(key[0]);
            EXPECT_TRUE(node->SetKeyFrame(attr::XPosition, frame, key[1], 0, 0, nullptr, true));
            EXPECT_TRUE(node->SetKeyFrame(attr::YPosition, frame, key[2], 0, 0, nullptr, true));
            EXPECT_TRUE(node->SetKeyFrame(attr::ZPosition, frame, key[3], 0, 0, nullptr, true));
        }
        return node;
    }
    // The objects selected, the first the current one.
    void Select(const std::vector<CNode*>& nodes)
    {
        m_document->SelectNodes(nodes, m_scene);
        m_document->SetCurrentNode(nodes.front(), m_scene);
        ASSERT_EQ(m_document->GetSelectedNode(), nodes.front());
    }
    // The object selected with its path shown ("Show Path"); its path.
    C3DMotionPath* ShowPathOf(CNode* node)
    {
        Select({node});
        m_view->OnCommand(ID_SHOW_PATH);
        return node->GetPrimitive()->GetMotionPath(true);
    }
    bool Enabled(uint32_t command)
    {
        cmd::CommandState state;
        EXPECT_TRUE(m_view->OnUpdateCommand(command, state)) << command;
        return state.enabled;
    }
    bool Checked(uint32_t command)
    {
        cmd::CommandState state;
        EXPECT_TRUE(m_view->OnUpdateCommand(command, state)) << command;
        return state.checked;
    }
    std::array<int32_t, 4> ViewportOf(int32_t index)
    {
        std::array<int32_t, 4> viewport{};
        m_buffer->GetViewAngle(index).GetViewport(viewport.data());
        return viewport;
    }

    std::unique_ptr<CTimelineDoc> m_document;
    std::unique_ptr<ScopedService<ISceneDocument>> m_documentService;
    std::unique_ptr<ScopedService<CTimelineDoc>> m_current;
    std::unique_ptr<CCanvasOutputs> m_outputs;
    CFrameBuffer* m_buffer = nullptr;
    CSceneGraph* m_scene = nullptr;
    std::unique_ptr<CMfcglView> m_view;
};

// Copy X takes the x of the selected point alone: Paste All then changes
// only x of another point (its key follows); the single pastes are enabled
// only for what was copied, Paste Path only once a path is copied.
TEST_F(CanvasViewCommands, CopyXThenPasteAllPastesOnlyX)
{
    CNode* node = AddMovingObject("Mover", {{0, 0.0, 0.0, 0.0}, {30, 1.0, 2.0, 3.0}, {60, -1.0, 0.5, -2.0}});
    C3DMotionPath* path = ShowPathOf(node);
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->GetKeyPointCount(), 3);
    EXPECT_FALSE(Enabled(ID_PATH_PASTE_X));
    EXPECT_FALSE(Enabled(ID_PATH_PASTE_PATH)) << "nothing copied yet";
    EXPECT_TRUE(Enabled(ID_PATH_COPY_PATH));

    ASSERT_TRUE(path->SelectHandle(C3DMotionPath::HandleKind::KeyPoint, 1));
    m_view->OnCommand(ID_PATH_COPY_X);
    EXPECT_TRUE(Enabled(ID_PATH_PASTE_X));
    EXPECT_FALSE(Enabled(ID_PATH_PASTE_Y));
    EXPECT_FALSE(Enabled(ID_PATH_PASTE_Z));

    ASSERT_TRUE(path->SelectHandle(C3DMotionPath::HandleKind::KeyPoint, 2));
    m_view->OnCommand(ID_PATH_PASTE_ALL);
    path = node->GetPrimitive()->GetMotionPath(true);
    ASSERT_NE(path, nullptr);
    const C3DMotionPath::Point moved = path->KeyPointAt(2);
    EXPECT_FLOAT_EQ(moved[0], 1.0f);
    EXPECT_FLOAT_EQ(moved[1], 0.5f) << "y stays";
    EXPECT_FLOAT_EQ(moved[2], -2.0f) << "z stays";
    double x = 0.0;
    ASSERT_TRUE(node->GetKey(attr::XPosition, 60, &x, nullptr, nullptr));
    EXPECT_DOUBLE_EQ(x, 1.0) << "the key follows the point";

    m_view->OnCommand(ID_PATH_COPY_PATH);
    EXPECT_TRUE(Enabled(ID_PATH_PASTE_PATH));
}

// A linear point's tangent handles stand 0.3 below and above it, both
// eases 1; a spline point eases in by a half.
TEST_F(CanvasViewCommands, ALinearPointPutsItsHandlesAThirdOfAUnitAboveAndBelow)
{
    CNode* node = AddMovingObject("Mover", {{0, 0.0, 0.0, 0.0}, {30, 1.0, 2.0, 0.0}, {60, 2.0, 0.0, 0.0}});
    C3DMotionPath* path = ShowPathOf(node);
    ASSERT_NE(path, nullptr);
    ASSERT_TRUE(path->SelectHandle(C3DMotionPath::HandleKind::KeyPoint, 1));
    m_view->OnCommand(ID_PATH_POINT_SPLINE);
    ASSERT_EQ(path->GetSegmentCount(), 2);
    EXPECT_EQ(path->GetSegments()[1].kind, C3DMotionPath::kSpline);
    EXPECT_FLOAT_EQ(path->GetSegments()[0].ease2, 0.5f);

    m_view->OnCommand(ID_PATH_POINT_LINEAR);
    const std::vector<C3DMotionPath::Segment>& segments = path->GetSegments();
    EXPECT_EQ(segments[1].kind, C3DMotionPath::kLinear);
    EXPECT_FLOAT_EQ(segments[0].handle2[0], 1.0f);
    EXPECT_FLOAT_EQ(segments[0].handle2[1], 1.7f);
    EXPECT_FLOAT_EQ(segments[1].handle1[0], 1.0f);
    EXPECT_FLOAT_EQ(segments[1].handle1[1], 2.3f);
    EXPECT_FLOAT_EQ(segments[0].ease2, 1.0f);
    EXPECT_FLOAT_EQ(segments[1].ease1, 1.0f);

    // Every point at once; a key point has no acceleration to reset.
    m_view->OnCommand(ID_PATH_ALL_JUMP);
    for (const C3DMotionPath::Segment& segment : path->GetSegments())
        EXPECT_EQ(segment.kind, C3DMotionPath::kJump);
    const std::vector<C3DMotionPath::Segment> before = path->GetSegments();
    m_view->OnCommand(ID_PATH_RESET_ACCELERATION);
    EXPECT_EQ(path->GetSegments(), before);
}

// Inserting a point splits the way after the selected one; deleting down
// to one point deletes the path; the first point cannot be deleted.
TEST_F(CanvasViewCommands, DeletingTheLastPointButOneDeletesThePath)
{
    CNode* node = AddMovingObject("Mover", {{0, 0.0, 0.0, 0.0}, {30, 1.0, 1.0, 0.0}});
    C3DMotionPath* path = ShowPathOf(node);
    ASSERT_NE(path, nullptr);
    ASSERT_TRUE(path->SelectHandle(C3DMotionPath::HandleKind::KeyPoint, 0));
    EXPECT_FALSE(Enabled(ID_PATH_DELETE_POINT)) << "the first point stays";
    m_view->OnCommand(ID_PATH_INSERT_KEYFRAME);
    ASSERT_EQ(path->GetKeyPointCount(), 3);
    EXPECT_EQ(path->GetSegments()[0].endFrame, 15);
    EXPECT_TRUE(m_view->IsEdited());

    for (int32_t remaining = 3; remaining > 1; --remaining) {
        path = node->GetPrimitive()->GetMotionPath(true);
        ASSERT_NE(path, nullptr) << remaining;
        ASSERT_TRUE(path->SelectHandle(C3DMotionPath::HandleKind::KeyPoint, remaining - 1));
        EXPECT_TRUE(Enabled(ID_PATH_DELETE_POINT));
        m_view->OnCommand(ID_PATH_DELETE_POINT);
    }
    EXPECT_EQ(node->GetPrimitive()->GetMotionPath(true), nullptr);
    EXPECT_FALSE(Enabled(ID_PATH_CLEAR));
    EXPECT_FALSE(Enabled(ID_PATH_COPY_PATH));
}

// Show Path samples every frame between the position keys and the object
// then plays along the samples: a bent segment takes it off the keys'
// line, unless its keys changed since the path was made (the keys rule
// then). A picked sample becomes a point of the path with Insert Keyframe,
// keyed where it lies in the coordinates it moves in.
TEST_F(CanvasViewCommands, TheObjectFollowsItsPathAndAPickedSampleBecomesAPoint)
{
    CNode* node = AddMovingObject("Mover", {{0, 0.0, 0.0, 0.0}, {10, 1.0, 0.0, 0.0}, {30, 3.0, 2.0, 0.0}});
    C3DMotionPath* path = ShowPathOf(node);
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->GetSegmentCount(), 2);
    EXPECT_EQ(path->GetSegments()[0].samples.size(), 11u);
    EXPECT_EQ(path->GetSegments()[1].samples.size(), 21u);
    EXPECT_EQ(path->PointIndexAtFrame(11), 15);
    const auto positionAt = [node](int32_t frame) {
        CAnimationState* state = node->GetAnimationState(frame, 0, true);
        EXPECT_NE(state, nullptr) << frame;
        return state ? std::array<double, 3>{state->GetAttribute(attr::XPosition, false),
                                             state->GetAttribute(attr::YPosition, false),
                                             state->GetAttribute(attr::ZPosition, false)}
                     : std::array<double, 3>{};
    };
    EXPECT_NEAR(positionAt(5)[0], 0.5, 1e-5) << "linear keys: constant speed";

    std::vector<C3DMotionPath::Segment> segments = path->GetSegments();
    segments[0].kind = C3DMotionPath::kSpline;
    segments[0].ease1 = 0.5f;
    segments[0].handle1[1] = 1.0f;
    segments[0].handle2[1] = 1.0f;
    path->SetSegments(segments);
    EXPECT_NEAR(positionAt(5)[0], 0.5, 1e-4);
    EXPECT_NEAR(positionAt(5)[1], 0.75, 1e-4) << "the cubic's middle, its handles a unit up";
    ASSERT_TRUE(node->SetKeyFrame(attr::YPosition, 10, 0.5, 0, 0, nullptr, true));
    EXPECT_NEAR(positionAt(5)[1], 0.25, 1e-4) << "keys the path was not made for";
    ASSERT_TRUE(node->SetKeyFrame(attr::YPosition, 10, 0.0, 0, 0, nullptr, true));
    EXPECT_NEAR(positionAt(5)[1], 0.75, 1e-4) << "in step again";

    // Frame 20 is point 14 + 10.
    ASSERT_TRUE(path->SelectHandle(C3DMotionPath::HandleKind::Sample, 24));
    EXPECT_EQ(path->GetSelectedFrame(), 20);
    m_view->OnCommand(ID_PATH_INSERT_KEYFRAME);
    path = node->GetPrimitive()->GetMotionPath(true);
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->GetSegmentCount(), 3);
    EXPECT_EQ(path->GetSegments()[1].startFrame, 10);
    EXPECT_EQ(path->GetSegments()[1].endFrame, 20);
    EXPECT_EQ(path->GetSegments()[2].startFrame, 20);
    EXPECT_EQ(path->GetSelectedKind(), C3DMotionPath::HandleKind::None);
    EXPECT_TRUE(m_view->IsEdited());
    const CTransformation* keys = node->GetActiveTransformation();
    ASSERT_NE(keys, nullptr);
    double value = 0.0;
    EXPECT_EQ(keys->GetNextKeyFrame(attr::XPosition, 10, &value), 20);
    EXPECT_NEAR(value, 2.0, 1e-5);
    EXPECT_EQ(keys->GetNextKeyFrame(attr::YPosition, 10, &value), 20);
    EXPECT_NEAR(value, 1.0, 1e-5);
    EXPECT_EQ(keys->GetNextKeyFrame(attr::ZPosition, 10), 30) << "z does not move there";
    EXPECT_TRUE(path->IsInStepWith(*keys));
    EXPECT_NEAR(positionAt(20)[0], 2.0, 1e-5);
    EXPECT_NEAR(positionAt(20)[1], 1.0, 1e-5);
}

// A new segment's handles stand 0.3 below its start and above its end. In
// field mode every segment samples each field: twice the steps, and the
// node evaluated by fields takes the field's own sample.
TEST_F(CanvasViewCommands, NewSegmentsHandlesAndFieldModeSamples)
{
    CNode* node = AddMovingObject("Mover", {{0, 0.0, 0.0, 0.0}, {10, 1.0, 0.0, 0.0}, {30, 3.0, 2.0, 0.0}});
    C3DMotionPath* path = ShowPathOf(node);
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->GetSegmentCount(), 2);
    const C3DMotionPath::Segment& first = path->GetSegments()[0];
    EXPECT_FLOAT_EQ(first.handle1[0], 0.0f);
    EXPECT_FLOAT_EQ(first.handle1[1], -0.3f);
    EXPECT_FLOAT_EQ(first.handle2[0], 1.0f);
    EXPECT_FLOAT_EQ(first.handle2[1], 0.3f);
    EXPECT_FALSE(path->IsFieldMode()) << "the canvas plays frames";
    // A build that leaves a handle selected keeps the editing; with none
    // selected the editing ends.
    node->GetPrimitive()->SetMotionPathEditing(true);
    ASSERT_TRUE(path->SelectHandle(C3DMotionPath::HandleKind::KeyPoint, 2));
    path->Build(*node->GetActiveTransformation());
    EXPECT_TRUE(node->GetPrimitive()->GetMotionPathEditing());
    path->ClearSelectedHandle();
    path->Build(*node->GetActiveTransformation());
    EXPECT_FALSE(node->GetPrimitive()->GetMotionPathEditing());

    const CTransformation* keys = node->GetActiveTransformation();
    ASSERT_NE(keys, nullptr);
    ASSERT_EQ(path->Build(*keys, true), 2);
    EXPECT_TRUE(path->IsFieldMode());
    EXPECT_EQ(path->GetSegments()[0].samples.size(), 21u);
    EXPECT_EQ(path->GetSegments()[1].samples.size(), 41u);
    EXPECT_EQ(path->PointIndexAtFrame(11), 21 + 3 + 2);
    // A jump holds its start to the last field: the path, not the keys.
    std::vector<C3DMotionPath::Segment> segments = path->GetSegments();
    segments[0].kind = C3DMotionPath::kJump;
    path->SetSegments(segments);
    ASSERT_TRUE(path->IsInStepWith(*keys));
    const std::optional<C3DMotionPath::Point> later = path->PositionAtFrame(9, 1);
    ASSERT_TRUE(later.has_value());
    EXPECT_FLOAT_EQ((*later)[0], 0.0f);
    segments[0].kind = C3DMotionPath::kLinear;
    segments[0].ease1 = 1.0f;
    segments[0].ease2 = 1.0f;
    path->SetSegments(segments);
    EXPECT_NEAR((*path->PositionAtFrame(5, 1))[0], 0.55, 1e-5) << "the later field of frame 5";
    EXPECT_NEAR((*path->PositionAtFrame(5, 0))[0], 0.5, 1e-5);
    for (const int32_t field : {1, 2}) {
        CAnimationState* state = node->GetAnimationState(5, field, true);
        ASSERT_NE(state, nullptr);
        const double x = state->GetAttribute(attr::XPosition, false);
        EXPECT_TRUE(std::abs(x - 0.5) < 1e-5 || std::abs(x - 0.55) < 1e-5) << field << ": " << x;
    }
}

// Clear and Paste Path ask first: Cancel and No keep the path as it is.
TEST_F(CanvasViewCommands, TheConfirmationsKeepThePathUnlessAnswered)
{
    CNode* node = AddMovingObject("Mover", {{0, 0.0, 0.0, 0.0}, {30, 1.0, 1.0, 0.0}, {60, 3.0, 0.0, 0.0}});
    C3DMotionPath* path = ShowPathOf(node);
    ASSERT_NE(path, nullptr);
    m_view->OnCommand(ID_PATH_COPY_PATH);
    PromptService& prompts = orvia::ServiceOrDefault<PromptService>();
    prompts.SetHeadless(false);
    auto answers = std::make_shared<AnsweringPresenter>(IDNO);
    prompts.SetPresenter(answers);

    m_view->OnCommand(ID_PATH_PASTE_PATH);
    m_view->OnCommand(ID_PATH_CLEAR);
    answers->answer = IDCANCEL;
    m_view->OnCommand(ID_PATH_CLEAR);
    ASSERT_EQ(answers->texts.size(), 3);
    EXPECT_EQ(answers->texts[0], QStringLiteral("Discard current motion path?"));
    EXPECT_EQ(answers->texts[1], QStringLiteral("Destroy current motion path?"));
    EXPECT_EQ(node->GetPrimitive()->GetMotionPath(true), path) << "kept";

    // The copy goes onto another object, whose keys follow it.
    CNode* other = AddMovingObject("Other", {{0, 5.0, 5.0, 0.0}, {90, 6.0, 6.0, 0.0}});
    Select({other});
    answers->answer = IDYES;
    m_view->OnCommand(ID_PATH_PASTE_PATH);
    const C3DMotionPath* pasted = other->GetPrimitive()->GetMotionPath(true);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->GetKeyPointCount(), 3);
    double x = 0.0;
    ASSERT_TRUE(other->GetKey(attr::XPosition, 60, &x, nullptr, nullptr));
    EXPECT_DOUBLE_EQ(x, 3.0);

    Select({node});
    answers->answer = IDOK;
    m_view->OnCommand(ID_PATH_CLEAR);
    EXPECT_EQ(node->GetPrimitive()->GetMotionPath(true), nullptr);
    prompts.SetHeadless(true);
}

// The selected objects (the timeline's): Orange and Yellow show a hidden
// object as they lock it, Red leaves it hidden; the menu shows the selected object's lock; "Visible" turns each
// object's visibility over.
TEST_F(CanvasViewCommands, TheLocksGoToEveryObjectAndOrangeShowsAHiddenOne)
{
    CNode* first = AddMovingObject("First", {{0, 0.0, 0.0, 0.0}});
    CNode* second = AddMovingObject("Second", {{0, 1.0, 0.0, 0.0}});
    Select({first, second});
    second->GetPrimitive()->SetVisible(false, 0);

    m_view->OnCommand(ID_OBJECTS_RED_LOCK);
    EXPECT_EQ(first->GetEditLevel(), 3);
    EXPECT_EQ(second->GetEditLevel(), 3);
    EXPECT_FALSE(second->GetPrimitive()->IsVisible()) << "red leaves it hidden";
    EXPECT_TRUE(Checked(ID_OBJECTS_RED_LOCK));
    EXPECT_FALSE(Checked(ID_OBJECTS_ORANGE_LOCK));

    m_view->OnCommand(ID_OBJECTS_ORANGE_LOCK);
    EXPECT_EQ(second->GetEditLevel(), 2);
    EXPECT_TRUE(second->GetPrimitive()->IsVisible()) << "orange shows it";
    EXPECT_TRUE(Checked(ID_OBJECTS_ORANGE_LOCK));

    m_view->OnCommand(ID_OBJECTS_UNLOCKED);
    EXPECT_EQ(first->GetEditLevel(), 0);
    EXPECT_TRUE(Checked(ID_OBJECTS_VISIBLE));
    m_view->OnCommand(ID_OBJECTS_VISIBLE);
    EXPECT_FALSE(first->GetPrimitive()->IsVisible());
    EXPECT_FALSE(second->GetPrimitive()->IsVisible());
    EXPECT_FALSE(Checked(ID_OBJECTS_VISIBLE));

    // Position lock: all take the opposite of the selected object's.
    second->GetPrimitive()->SetPositionLocked(true);
    m_view->OnCommand(ID_POSITION_LOCK);
    EXPECT_TRUE(first->GetPrimitive()->IsPositionLocked());
    EXPECT_TRUE(second->GetPrimitive()->IsPositionLocked());
    m_view->OnCommand(ID_POSITION_LOCK_ALT);
    EXPECT_FALSE(second->GetPrimitive()->IsPositionLocked());

}

// "Ends" twice gives back the option word and its setting; a kind command
// changes the current view-angle record, the first for an index past the
// four.
TEST_F(CanvasViewCommands, EndsTwiceRestoresTheOptionsAndTopChangesTheCurrentRecord)
{
    const int32_t options = m_view->GetManipulatorOptions();
    m_view->OnCommand(ID_MANIPULATOR_ENDS);
    EXPECT_EQ(m_view->GetManipulatorOptions(), options ^ 0x8);
    EXPECT_EQ(Checked(ID_MANIPULATOR_ENDS), (options & 0x8) == 0);
    EXPECT_EQ(orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(QStringLiteral("Manipulator"), QStringLiteral("Options"), -1),
              options ^ 0x8);
    m_view->OnCommand(ID_MANIPULATOR_ENDS);
    EXPECT_EQ(m_view->GetManipulatorOptions(), options);
    EXPECT_EQ(orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(QStringLiteral("Manipulator"), QStringLiteral("Options"), -1),
              options);
    m_view->OnCommand(ID_MANIPULATOR_MULTI_AXIS);
    EXPECT_EQ(m_view->GetManipulatorOptions(), options ^ 0x10);

    m_buffer->SetCurrentViewAngle(5);
    m_view->OnCommand(ID_ANGLE_TOP);
    EXPECT_EQ(m_buffer->GetViewAngle(0).GetKind(), CViewAngle::kTop);
    m_buffer->SetCurrentViewAngle(2);
    m_view->OnCommand(ID_ANGLE_LEFT);
    EXPECT_EQ(m_buffer->GetViewAngle(2).GetKind(), CViewAngle::kLeft);
    EXPECT_EQ(m_buffer->GetViewAngle(0).GetKind(), CViewAngle::kTop);

    // A view mode puts its kind on the first record and ends the multi view.
    m_view->OnCommand(ID_VIEW_MULTI);
    EXPECT_TRUE(m_view->IsMultiView());
    m_view->OnCommand(ID_VIEW_LEFT);
    EXPECT_FALSE(m_view->IsMultiView());
    EXPECT_EQ(m_buffer->GetCurrentViewAngle(), 0u);
    EXPECT_EQ(m_buffer->GetViewAngle(0).GetKind(), CViewAngle::kLeft);
    EXPECT_EQ(ViewportOf(0), (std::array<int32_t, 4>{0, 0, 720, 486}));
    m_view->OnCommand(ID_VIEW_FRONT);
    EXPECT_EQ(m_buffer->GetViewAngle(0).GetKind(), CViewAngle::kFront);
}

// A resize lays the view angles out again; a zero-size one (a minimised
// view) keeps the layout and the 4:3 frame.
TEST_F(CanvasViewCommands, AZeroSizeResizeKeepsTheLayout)
{
    m_view->OnCommand(ID_VIEW_MULTI);
    ASSERT_TRUE(m_view->IsMultiView());
    EXPECT_EQ(ViewportOf(0), (std::array<int32_t, 4>{0, 243, 360, 243}));
    EXPECT_EQ(ViewportOf(2), (std::array<int32_t, 4>{360, 0, 360, 243}));
    const QRect frame = m_view->GetSafeTitle4x3();
    m_buffer->GetViewAngle(1).SetViewport(1, 1, 2, 2);
    QResizeEvent minimised(QSize(0, 0), m_view->size());
    QApplication::sendEvent(m_view.get(), &minimised);
    EXPECT_EQ(ViewportOf(1), (std::array<int32_t, 4>{1, 1, 2, 2})) << "left as it was";
    EXPECT_EQ(m_view->GetSafeTitle4x3(), frame);
    QResizeEvent restored(QSize(720, 486), QSize(0, 0));
    QApplication::sendEvent(m_view.get(), &restored);
    EXPECT_EQ(ViewportOf(1), (std::array<int32_t, 4>{360, 243, 360, 243}));
    m_view->OnCommand(ID_VIEW_FRONT);
}

// The frames switch is the program's and is recorded; the canvas colour
// switch on a fresh profile shows the colour and stores it, and with Ctrl
// it never hides it.
TEST_F(CanvasViewCommands, TheFramesSwitchIsRecordedAndCtrlNeverHidesTheColour)
{
    CommandLines recorder;
    ScopedService<IMacroRecorder> recording(&recorder);
    ASSERT_TRUE(CMfcglView::AreTextFramesShown());
    m_view->OnCommand(ID_TOGGLE_WINDOW_FRAMES);
    EXPECT_FALSE(CMfcglView::AreTextFramesShown());
    EXPECT_FALSE(Checked(ID_TOGGLE_WINDOW_FRAMES));
    m_view->OnCommand(ID_TOGGLE_WINDOW_FRAMES);
    EXPECT_TRUE(CMfcglView::AreTextFramesShown());
    EXPECT_EQ(recorder.lines, (std::vector<QString>{QStringLiteral("ActiveCanvas.Scene.TwoDFrames False"),
                                                    QStringLiteral("ActiveCanvas.Scene.TwoDFrames True")}));

    m_view->ApplyBackgroundSettings();
    ASSERT_FALSE(m_view->ViewBackground().IsShown());
    EXPECT_FALSE(Checked(ID_TOGGLE_CANVAS_BACKGROUND));
    CommandKeys keys;
    ScopedService<IInputState> input(&keys);
    m_view->OnCommand(ID_TOGGLE_CANVAS_BACKGROUND);
    EXPECT_TRUE(Checked(ID_TOGGLE_CANVAS_BACKGROUND));
    EXPECT_EQ(orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(QStringLiteral("Preference"), QStringLiteral("BGCOLOR_ENABLE"),
                                                       -1),
              1);
    keys.control = true;
    m_view->OnCommand(ID_TOGGLE_CANVAS_BACKGROUND);
    m_view->OnCommand(ID_TOGGLE_CANVAS_BACKGROUND);
    EXPECT_TRUE(m_view->ViewBackground().IsShown()) << "Ctrl opens the picker, never hides";
    keys.control = false;
    m_view->OnCommand(ID_TOGGLE_CANVAS_BACKGROUND);
    EXPECT_FALSE(m_view->ViewBackground().IsShown());
}

// The canvas standard in force is the current buffer's: a built-in one
// until the buffer takes a picture of its own.
TEST_F(CanvasViewCommands, TheCanvasStandardIsBuiltInUntilTheBufferTakesItsOwn)
{
    EXPECT_TRUE(m_view->IsCanvasStandardBuiltIn());
    CS own;
    m_buffer->GetCS(&own);
    ASSERT_TRUE(m_buffer->SetResolution(CS(800, 600, 1, 1, 0, 0, 29.97f)));
    EXPECT_FALSE(m_view->IsCanvasStandardBuiltIn());
    ASSERT_TRUE(m_buffer->SetResolution(own));
}

// The canvas scroll bars step the current view angle's pan: one line left
// puts the thumb at -6, the steps stop at the limit, nothing moves while
// the buffer plays; Reset View takes everything back and greys itself.
TEST_F(CanvasViewCommands, TheScrollBarsStepThePanUpToTheLimitAndResetViewTakesItBack)
{
    CommandsFrame frame;
    m_view->SetCanvasFrame(&frame);
    ASSERT_NE(frame.bars[0], nullptr);
    ASSERT_NE(frame.bars[1], nullptr);
    QScrollBar& across = *frame.bars[0];
    QScrollBar& upDown = *frame.bars[1];
    EXPECT_FALSE(frame.resetEnabled) << "a fresh view is at its reset";
    EXPECT_FALSE(Enabled(ID_RESET_VIEW));

    const float panX = m_buffer->GetViewAngle(0).GetPan()[0];
    across.triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(across.value(), -6);
    EXPECT_FLOAT_EQ(m_buffer->GetViewAngle(0).GetPan()[0], panX + 0.5f);
    EXPECT_TRUE(frame.resetEnabled);
    EXPECT_TRUE(Enabled(ID_RESET_VIEW));
    across.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(across.value(), 0);

    struct Case
    {
        QScrollBar* bar;
        QAbstractSlider::SliderAction action;
        int steps;
        int expected;
    };
    // 2.5 a page: 16 pages reach 40; further pages stop there.
    const Case cases[] = {
        {&across, QAbstractSlider::SliderPageStepSub, 20, -500},
        {&across, QAbstractSlider::SliderPageStepAdd, 40, 500},
        {&upDown, QAbstractSlider::SliderSingleStepSub, 1, -6},
        {&upDown, QAbstractSlider::SliderSingleStepSub, 200, -500},
        {&upDown, QAbstractSlider::SliderPageStepAdd, 1, -468},
    };
    for (const Case& row : cases) {
        for (int step = 0; step < row.steps; ++step)
            row.bar->triggerAction(row.action);
        EXPECT_EQ(row.bar->value(), row.expected) << row.action << " x" << row.steps;
    }

    // The thumb dragged: the position follows it.
    across.setSliderDown(true);
    across.setSliderPosition(250);
    across.setSliderDown(false);
    EXPECT_EQ(across.value(), 250);

    m_buffer->SetPlaying(true);
    across.triggerAction(QAbstractSlider::SliderSingleStepSub);
    m_buffer->SetPlaying(false);
    EXPECT_EQ(across.value(), 250) << "a playing buffer keeps its view";

    m_view->OnCommand(ID_RESET_VIEW);
    EXPECT_EQ(across.value(), 0);
    EXPECT_EQ(upDown.value(), 0);
    EXPECT_EQ(m_buffer->GetViewAngle(0).GetPan(), (std::array<float, 2>{0.0f, 0.0f}));
    EXPECT_EQ(m_view->GetSplitRatios(), (std::array<double, 2>{0.5, 0.5}));
    EXPECT_FALSE(frame.resetEnabled);
    EXPECT_FALSE(Enabled(ID_RESET_VIEW));
    m_view->SetCanvasFrame(nullptr);
}

// A middle press in the multi view makes the view angle under it current.
TEST_F(CanvasViewCommands, AMiddlePressMakesTheViewUnderItCurrent)
{
    m_view->OnCommand(ID_VIEW_MULTI);
    ASSERT_TRUE(m_view->IsMultiView());
    const QRect shown = m_view->GetCanvasRect();
    // Three quarters across and down: the bottom right view (2).
    const QPointF at(shown.left() + shown.width() * 3 / 4, shown.top() + shown.height() * 3 / 4);
    QMouseEvent press(QEvent::MouseButtonPress, at, m_view->mapToGlobal(at), Qt::MiddleButton, Qt::MiddleButton, {});
    QApplication::sendEvent(m_view.get(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, m_view->mapToGlobal(at), Qt::MiddleButton, Qt::NoButton, {});
    QApplication::sendEvent(m_view.get(), &release);
    EXPECT_EQ(m_buffer->GetCurrentViewAngle(), 2u);
    m_view->OnCommand(ID_VIEW_FRONT);
}

// End Output (34005): the current buffer's output lets every message go.
TEST_F(CanvasViewCommands, EndOutputEmptiesTheCurrentBuffersOutput)
{
    orvia::CSceneManager* output = m_buffer->GetOutputSceneManager();
    ASSERT_NE(output, nullptr);
    ASSERT_GE(output->AddScene(new orvia::CPlayItem(std::make_unique<CSceneGraph>(false)), 0, true), 0);
    ASSERT_EQ(output->GetPlayMapSize(), 1);
    m_view->OnCommand(ID_END_OUTPUT);
    EXPECT_EQ(output->GetPlayMapSize(), 0);
}

// A profile's layout coming back with its words set gives the frame its
// saved bars again; without them only the background settings are read.
TEST_F(CanvasViewCommands, TheLayoutMessageWithItsWordsLoadsTheFramesBars)
{
    CommandsFrame frame;
    m_view->SetCanvasFrame(&frame);
    intptr_t answer = 0;
    ASSERT_TRUE(SendMessage(m_view->GetMessageReceiver(), msg::UWM_LAYOUT_RESTORED, 0, 0, nullptr, 1000, &answer));
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(frame.barStateLoads, 0);
    ASSERT_TRUE(SendMessage(m_view->GetMessageReceiver(), msg::UWM_LAYOUT_RESTORED, 1, 1, nullptr, 1000, &answer));
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(frame.barStateLoads, 1);
    m_view->SetCanvasFrame(nullptr);
}

} // namespace
} // namespace orvia::test
