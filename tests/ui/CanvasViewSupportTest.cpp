// The canvas view's support operations, reached on the document's canvas
// buffer and in its frame: handle pick names and their axis masks, top-level
// nodes, the four-angle layout, the current frame, the transport state its
// frame's bar follows (also as the scene finds the view through its output),
// position texts handed to the main window, the safe area the canvas frames
// draw, pixel blocks, projections and the undo events of edits in progress.

#include "EditorTestSupport.h"

#include "document/CurrentTime.h"
#include "document/undo/UndoEvent.h"
#include "gl/DualGL.h"
#include "mainframe/MainFrame.h"
#include "mainframe/ports/FrameWindow.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/compositor/FrameBufferObject.h"
#include "platform/dispatch/Variant.h"
#include "platform/egl/GLHeaders.h"
#include "scene/ports/PluginEvents.h"
#include "scene/ports/SceneGraphRoles.h"
#include "platform/egl/EglContext.h"
#include "platform/registry/RegistryStore.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/3DMotionPath.h"
#include "scene/primitive/Primitive.h"
#include "ui/ChildFrame.h"
#include "views/MfcglView.h"

#include "support/ReferenceImage.h"
#include "support/WidgetApplication.h"
#include "support/scene/SceneTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QStyle>
#include <QToolBar>

#include "support/CanvasCamera.h"

#include <gtest/gtest.h>

#include <array>

#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace {

const CS kSupportCanvas(640, 360, 1, 1, 0, 0, 25.0f);

// The main window as the view's position texts reach it.
class PositionPane : public orvia::IFrameWindow
{
public:
    void ShowStatusMessage(const QString&) override {}
    void SetStatusText(const QString&, uint32_t) override {}
    void SetPositionText(const QString& text, uint32_t colour) override { texts.emplace_back(text, colour); }
    void CloseErrorMessage() override {}
    void ShowErrorMessage(const QString&) override {}
    bool IsModalPromptOpen() const override { return false; }
    bool IsPlayoutMode() const override { return false; }
    std::vector<std::pair<QString, uint32_t>> texts;
};

// The plug-ins as events fired for text windows reach them, with the thread.
class NotedPluginEvents : public orvia::IPluginEvents
{
public:
    void FireEventEx(int32_t event, const orvia::Variant&) override { extended.push_back(event); }
    void FireEvent(int32_t event) override { events.emplace_back(event, std::this_thread::get_id()); }
    std::vector<std::pair<int32_t, std::thread::id>> events;
    std::vector<int32_t> extended;
};

// An undo event that tells when it goes.
class CountedUndoEvent : public CUndoEvent
{
public:
    explicit CountedUndoEvent(int* deleted) : CUndoEvent(nullptr, kKindAddNode), m_deleted(deleted) {}
    ~CountedUndoEvent() override { ++*m_deleted; }
    bool Undo() override { return true; }
    bool Redo() override { return true; }

private:
    int* m_deleted;
};

class CanvasViewSupport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        if (!orvia::EglContext::Root())
            GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
        CDualGL::Register();
        m_editor = std::make_unique<orvia::test::EditorCanvas>(kSupportCanvas);
        auto view = std::make_unique<CMfcglView>(&m_editor->Document());
        ASSERT_TRUE(view->OnCreate());
        m_editor->Outputs().Bind(view.get());
        view->AttachFrameBuffer(m_editor->CanvasBuffer());
        view->SetWorkArea(QSize(1280, 1024));
        view->ApplyBackgroundSettings();
        m_view = view.release();
        // The frame owns the view from now on, as in the main window.
        m_frame = std::make_unique<CChildFrame>(m_view);
        // The view 700 wide beside the frame's vertical canvas scroll bar.
        m_frame->resize(700 + QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent), 460);
    }
    void TearDown() override
    {
        if (m_view) {
            m_editor->Outputs().Unbind();
            m_view->DetachDocument();
        }
        m_frame.reset();
        m_editor.reset();
    }

    // A 40 x 30 pixel object at pixel (x, y) of the canvas (y up), keyed at
    // `frame` in scene units where the scene's camera shows it.
    CNode* AddObject(double x, double y, CNode* parent = nullptr)
    {
        CSceneGraph* scene = m_editor->Document().GetCurrentScene();
        const auto unit = static_cast<float>(orvia::test::ScenePerPixel(orvia::test::CameraRaster(*scene)));
        auto* primitive = new orvia::test::TestPrimitive();
        const float extents[6] = {0.0f, 40.0f * unit, 0.0f, 30.0f * unit, 0.0f, 0.0f};
        primitive->SetExtents(extents);
        auto* node = new CNode(primitive, scene, true);
        node->AddRef();
        EXPECT_GE(scene->AddLink(node, parent, -1, true), 0);
        KeyAt(node, 0, x, y);
        node->Release();
        return node;
    }
    // Keys the node at `frame` where the camera shows canvas pixel (x, y).
    void KeyAt(CNode* node, int32_t frame, double x, double y)
    {
        const std::array<double, 3> at = orvia::test::SceneAtPixel(*m_editor->Document().GetCurrentScene(), x, y);
        EXPECT_TRUE(node->SetKeyFrame(orvia::attr::XPosition, frame, at[0], 0, 0, nullptr, false));
        EXPECT_TRUE(node->SetKeyFrame(orvia::attr::YPosition, frame, at[1], 0, 0, nullptr, false));
        EXPECT_TRUE(node->SetKeyFrame(orvia::attr::ZPosition, frame, at[2], 0, 0, nullptr, false));
    }

    bool TransportEnabled() const
    {
        const QList<QAction*> actions = m_frame->GetBar(orvia::cmd::ID_VIEW_TRANSPORT_BAR)->actions();
        for (QAction* action : actions) {
            if (!action->isEnabled())
                return false;
        }
        return !actions.isEmpty();
    }

    // The canvas's one current frame, as the application publishes it.
    CCurrentTime m_time;
    orvia::ScopedService<CCurrentTime> m_timeService{&m_time};
    std::unique_ptr<orvia::test::EditorCanvas> m_editor;
    CMfcglView* m_view = nullptr;
    std::unique_ptr<CChildFrame> m_frame;
};

TEST(CanvasViewHandleCodes, EachPickNameGivesItsAxisMask)
{
    struct Case
    {
        int32_t code;
        int32_t mode;
    };
    const Case cases[] = {
        {800002, 1}, {800009, 1}, {800016, 1}, {800023, 1}, {800003, 2}, {800010, 2}, {800017, 2}, {800024, 2},
        {800004, 4}, {800011, 4}, {800018, 4}, {800025, 4}, {800005, 5}, {800012, 5}, {800019, 5}, {800026, 5},
        {800006, 6}, {800013, 6}, {800020, 6}, {800027, 6}, {800007, 3}, {800014, 3}, {800021, 3}, {800028, 3},
        {800000, -1}, {800001, -1}, {800008, -1}, {800015, -1}, {800022, -1}, {800029, -1}, {0, -1}, {-800002, -1},
    };
    int32_t handles = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(CMfcglView::HandleModeOfCode(c.code), c.mode) << c.code;
        EXPECT_EQ(CMfcglView::IsHandleCode(c.code), c.mode != -1) << c.code;
        handles += CMfcglView::IsHandleCode(c.code) ? 1 : 0;
    }
    EXPECT_EQ(handles, 24);
    for (const int32_t value : {36, 37, 40, 41})
        EXPECT_EQ(CMfcglView::IsTimelineDataPoint(value), value >= 37 && value <= 40) << value;
}

TEST_F(CanvasViewSupport, AHandleCodeSetsTheObjectsMaskOnlyWhenItChanges)
{
    CNode* node = AddObject(10, 10);
    CPrimitive* primitive = node->GetPrimitive();
    EXPECT_EQ(primitive->GetHandleMode(), -1) << "no handle grabbed";
    EXPECT_TRUE(CMfcglView::ApplyHandleCode(800011, node));
    EXPECT_EQ(primitive->GetHandleMode(), 4);
    EXPECT_FALSE(CMfcglView::ApplyHandleCode(800025, node)) << "the same mask from another set";
    EXPECT_TRUE(CMfcglView::ApplyHandleCode(12345, node));
    EXPECT_EQ(primitive->GetHandleMode(), -1);
    EXPECT_FALSE(CMfcglView::ApplyHandleCode(800002, nullptr));

    // Buttons and Ctrl leave the mask; Shift and the bits above the kept
    // ones set it. The mask before is answered either way.
    primitive->SetHandleMode(2);
    EXPECT_EQ(CMfcglView::SetHandleModeIf(primitive, 0x1 | 0x2 | 0x8, 6), 2);
    EXPECT_EQ(primitive->GetHandleMode(), 2);
    EXPECT_EQ(CMfcglView::SetHandleModeIf(primitive, 0x4, 6), 2);
    EXPECT_EQ(primitive->GetHandleMode(), 6);
    EXPECT_EQ(CMfcglView::SetHandleModeIf(primitive, 0x80, 1), 6);
    EXPECT_EQ(primitive->GetHandleMode(), 1);
}

TEST_F(CanvasViewSupport, TheTopLevelNodeIsTheOutermostGroupUnlessShiftIsHeld)
{
    CNode* group = AddObject(0, 0);
    CNode* inner = AddObject(5, 5, group);
    CNode* leaf = AddObject(10, 10, inner);
    EXPECT_EQ(CMfcglView::GetTopLevelNode(leaf, 0x1), group);
    EXPECT_EQ(CMfcglView::GetTopLevelNode(inner, 0), group);
    EXPECT_EQ(CMfcglView::GetTopLevelNode(group, 0), group);
    EXPECT_EQ(CMfcglView::GetTopLevelNode(leaf, 0x1 | 0x4), leaf) << "with Shift the object itself";
    EXPECT_EQ(CMfcglView::GetTopLevelNode(nullptr, 0), nullptr);
}

TEST_F(CanvasViewSupport, TheNodesOfTheActiveTransformInTurn)
{
    // The message's own nodes (its default content) come first.
    const auto walk = [this] {
        std::vector<CNode*> nodes;
        for (CNode* node = m_view->GetSceneNode(nullptr); node; node = m_view->GetSceneNode(node))
            nodes.push_back(node);
        return nodes;
    };
    const std::vector<CNode*> before = walk();
    CNode* first = AddObject(0, 0);
    CNode* second = AddObject(50, 0);
    std::vector<CNode*> expected = before;
    expected.push_back(first);
    expected.push_back(second);
    EXPECT_EQ(walk(), expected);
    EXPECT_EQ(m_view->GetSceneNode(second), nullptr);
    EXPECT_EQ(m_view->GetFrameBufferMgr(), m_editor->Document().GetFrameBufferMgr());
    EXPECT_FALSE(m_view->IsSelected3DCharacter());
    m_editor->Document().SelectNode(first, true, false, false);
    EXPECT_FALSE(m_view->IsSelected3DCharacter()) << "a plain object";
}

// A text window's regions as the scene's template look-ups see them: the
// window's own text and `templates` templates.
class RegionedWindow : public orvia::test::TestPrimitive, public orvia::ITextWindowTemplateRole
{
public:
    explicit RegionedWindow(int32_t templates) : m_templates(templates) {}
    int32_t GetRegionCount() const override { return 1 + m_templates; }
    void* GetRegionTemplate(int32_t) const override { return nullptr; }
    int32_t GetTemplateId(const void*) const override { return -1; }
    void* FindDisplayElement(const QString&) const override { return nullptr; }
    void* FindTemplateElement(int32_t) const override { return nullptr; }
    void* GetActiveTemplateElement() const override { return nullptr; }
    void ResetThreadRows() override {}
    void ShowScrollBars(bool) override {}
    bool HasEmbeddedObjects() const override { return false; }
    void RebuildLayout() override {}

private:
    int32_t m_templates;
};

// The text regions of the scene: each window's templates, and one for each
// node the scene renders; kept as the view's count.
TEST_F(CanvasViewSupport, TheTextRegionsCountEachWindowsTemplatesAndEachRenderedNode)
{
    CSceneGraph* scene = m_editor->Document().GetCurrentScene();
    int32_t rendered = 0;
    const QString transform = scene->GetActiveTransformName();
    for (CNode* node = scene->GetNextNodeInSet(nullptr, &transform); node;
         node = scene->GetNextNodeInSet(node, &transform))
        ++rendered;
    EXPECT_EQ(m_view->CountTextRegions(), rendered) << "the message's own nodes";
    const int32_t before = m_view->CountTextRegions();
    for (int32_t templates : {3, 0}) {
        auto* node = new CNode(new RegionedWindow(templates), scene, true);
        node->AddRef();
        ASSERT_GE(scene->AddLink(node, nullptr, -1, true), 0);
        node->Release();
    }
    (void)AddObject(10, 10);
    EXPECT_EQ(m_view->CountTextRegions(), before + 3 + 3) << "three templates; three more rendered nodes";
    EXPECT_EQ(m_view->GetTextRegionCount(), before + 6);
    CMfcglView unattached(nullptr);
    EXPECT_EQ(unattached.CountTextRegions(), 0) << "no scene";
}

TEST_F(CanvasViewSupport, TheFourAngleLayoutGivesTheAnglesTheirKinds)
{
    orvia::CFrameBuffer* buffer = m_editor->CanvasBuffer();
    EXPECT_FALSE(m_view->IsMultiView());
    m_view->SetMultiView(true);
    EXPECT_TRUE(m_view->IsMultiView());
    EXPECT_TRUE(buffer->GetFourViewMode());
    const int32_t kinds[4] = {4, 1, 0, 3};
    for (int32_t angle = 0; angle < 4; ++angle)
        EXPECT_EQ(buffer->GetViewAngle(angle).GetKind(), kinds[angle]) << angle;
    // The grid shows in the four-angle layout only with the camera angle current.
    buffer->SetCurrentViewAngle(0);
    EXPECT_TRUE(m_view->IsGridShown());
    buffer->SetCurrentViewAngle(2);
    EXPECT_FALSE(m_view->IsGridShown()) << "the front angle";
    m_view->SetMultiView(false);
    EXPECT_FALSE(m_view->IsMultiView());
    EXPECT_FALSE(buffer->GetFourViewMode());
    EXPECT_TRUE(m_view->IsGridShown()) << "one angle";
    buffer->SetCurrentViewAngle(0);
}

TEST_F(CanvasViewSupport, SettingTheCurrentFrameMovesTheBuffer)
{
    m_view->SetCurrentFrame(17);
    EXPECT_EQ(m_editor->CanvasBuffer()->GetCurrentFrame(), 17);
    EXPECT_EQ(m_view->GetCurrentFrame(), 17);
}

TEST_F(CanvasViewSupport, TheViewFollowsTheCanvassCurrentFrameAndPlaysSendItOn)
{
    orvia::CFrameBuffer* buffer = m_editor->CanvasBuffer();
    EXPECT_EQ(m_time.ViewCount(), 2u) << "the view and its frame's transport bar joined the time views";
    m_time.SetAnimationLength(nullptr, 12, true, nullptr);
    EXPECT_EQ(buffer->GetCurrentFrame(), 12);
    QApplication::processEvents();
    m_view->PostCurrentFrame(true, 20);
    EXPECT_EQ(buffer->GetCurrentFrame(), 12) << "posted: later";
    QApplication::processEvents();
    EXPECT_EQ(buffer->GetCurrentFrame(), 20);

    // While the buffer plays the timeline does not move it; the view's
    // tick hands the frame on air to the canvas's current frame.
    buffer->SetPlaying(true);
    buffer->SetCueFrame(31);
    buffer->SetEndFrame(90);
    m_time.SetAnimationLength(nullptr, 5, true, nullptr);
    EXPECT_EQ(buffer->GetCurrentFrame(), 20);
    const int32_t invalidated = m_view->GetInvalidateCount();
    m_view->OnViewTimer();
    EXPECT_EQ(m_time.GetCurrentFrame(), 31);
    EXPECT_GT(m_view->GetInvalidateCount(), invalidated);
    EXPECT_FALSE(buffer->IsStopRequested());
    // Past the end the buffer is asked to stop.
    buffer->SetCueFrame(91);
    m_view->OnViewTimer();
    EXPECT_TRUE(buffer->IsStopRequested());
    buffer->SetStopRequested(false);
    buffer->SetPlaying(false);

    // The view leaves the time views as it goes.
    m_editor->Outputs().Unbind();
    m_view->DetachDocument();
    EXPECT_EQ(m_time.ViewCount(), 1u) << "the bar stays until its frame goes";
    m_view = nullptr;
}

TEST_F(CanvasViewSupport, TheTransportBarFollowsTheScene)
{
    EXPECT_EQ(m_view->GetTransportState(), 0) << "an empty message is static";
    EXPECT_EQ(m_frame->GetTransportState(), 0);
    EXPECT_TRUE(TransportEnabled());

    // A key later than frame 0 gives the scene animation; the document's
    // change notice brings the bar up to date.
    CNode* node = AddObject(10, 10);
    ASSERT_TRUE(node->SetKeyFrame(orvia::attr::XPosition, 50, 200.0, 0, 0, nullptr, false));
    m_editor->Document().UpdateAllViews(nullptr, 0, nullptr);
    EXPECT_EQ(m_view->GetTransportState(), 1);
    EXPECT_EQ(m_frame->GetTransportState(), 1);
    EXPECT_TRUE(TransportEnabled());

    // Scene code finds the view through the output that shows the scene.
    orvia::ISceneOutput* output = m_editor->CanvasBuffer();
    auto* owner = dynamic_cast<orvia::ICanvasViewOwner*>(output);
    ASSERT_NE(owner, nullptr);
    orvia::ITransportView* transport = owner->GetCanvasTransportView();
    ASSERT_EQ(transport, static_cast<orvia::ITransportView*>(m_view));
    m_editor->CanvasBuffer()->SetPlaying(true);
    transport->UpdateTransportState();
    EXPECT_EQ(m_frame->GetTransportState(), 2);
    EXPECT_FALSE(TransportEnabled()) << "disabled while the play runs";
    m_editor->CanvasBuffer()->SetPlaying(false);
    transport->UpdateTransportState();
    EXPECT_EQ(m_frame->GetTransportState(), 1);

    // A scene without an output finds it through its document.
    auto* documentOwner = dynamic_cast<orvia::ICanvasViewOwner*>(
        static_cast<orvia::ISceneDocument*>(&m_editor->Document()));
    ASSERT_NE(documentOwner, nullptr);
    EXPECT_EQ(documentOwner->GetCanvasTransportView(), static_cast<orvia::ITransportView*>(m_view));

    // Without a view the output has no transport to give.
    m_editor->Outputs().Unbind();
    m_view->DetachDocument();
    EXPECT_EQ(owner->GetCanvasTransportView(), nullptr);
    m_view = nullptr;
}

// A path being edited, as the canvas draws it: its first point an amber
// sphere, the end points red, the samples' blue spheres (every fifth one
// darker), a spline's red handles on its handle lines (dotted where the
// tangent is broken) and the green ease points with their bars.
TEST_F(CanvasViewSupport, AnEditedMotionPathIsDrawnWithItsSpheresHandlesAndEasePoints)
{
    CNode* node = AddObject(100, 120);
    KeyAt(node, 20, 320.0, 300.0);
    KeyAt(node, 40, 540.0, 120.0);
    m_frame->show();
    C3DMotionPath path(node->GetPrimitive());
    node->GetPrimitive()->SetMotionPath(&path);
    node->GetPrimitive()->SetShowMotionPath(true);
    m_editor->Document().SelectNode(node, true, false, false);
    (void)m_view->grab();
    ASSERT_EQ(path.GetSegmentCount(), 2);
    std::vector<C3DMotionPath::Segment> segments = path.GetSegments();
    segments[0].kind = C3DMotionPath::kSpline;
    segments[0].dashEnd = true;
    path.SetSegments(segments);
    node->GetPrimitive()->SetMotionPathEditing(true);
    ASSERT_TRUE(path.SelectHandle(C3DMotionPath::HandleKind::KeyPoint, 2));
    const QImage shot = m_view->grab().toImage().convertToFormat(QImage::Format_RGBA8888);
    const QRect area = m_view->GetCanvasRect();
    const QImage canvas = shot.copy(area);
    orvia::Image image(canvas.width(), canvas.height());
    int amber = 0;
    int red = 0;
    int green = 0;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const QRgb p = canvas.pixel(x, y);
            image.SetPixelRGBA(x, y, (uint32_t(qRed(p)) << 24) | (uint32_t(qGreen(p)) << 16) |
                                         (uint32_t(qBlue(p)) << 8) | uint32_t(qAlpha(p)));
            amber += (qRed(p) > 200 && qGreen(p) > 120 && qGreen(p) < 170 && qBlue(p) < 60) ? 1 : 0;
            red += (qRed(p) > 180 && qGreen(p) < 30 && qBlue(p) < 30) ? 1 : 0;
            green += (qGreen(p) > 180 && qRed(p) > 80 && qRed(p) < 130 && qBlue(p) > 80 && qBlue(p) < 120) ? 1 : 0;
        }
    }
    EXPECT_GT(amber, 0) << "the first point";
    EXPECT_GT(red, 0) << "the end points and the spline's handles";
    EXPECT_GT(green, 0) << "the ease points";
    orvia::test::ExpectImageMatchesReference(image, "views/motion_path_edited", 8);
    node->GetPrimitive()->SetMotionPathEditing(false);
    node->GetPrimitive()->SetMotionPath(nullptr);
}

TEST_F(CanvasViewSupport, AShownMotionPathIsDrawnIntoTheCanvasThroughTheOutput)
{
    orvia::ISceneOutput* output = m_editor->CanvasBuffer();
    ASSERT_EQ(output->GetEditorView(), static_cast<orvia::ICanvasEditorView*>(m_view));
    // A path from (100, 180) to (500, 180) over 50 frames.
    CNode* node = AddObject(100, 180);
    KeyAt(node, 50, 500.0, 180.0);
    m_frame->show();
    (void)m_view->grab();
    EXPECT_EQ(m_view->GetMotionPathsDrawn(), 0) << "a path not shown is not drawn";

    // As a read message gives it: the path's record and its shown switch.
    C3DMotionPath path(node->GetPrimitive());
    node->GetPrimitive()->SetMotionPath(&path);
    node->GetPrimitive()->SetShowMotionPath(true);
    m_editor->Document().SelectNode(node, true, false, false);
    const QImage shot = m_view->grab().toImage();
    EXPECT_GT(m_view->GetMotionPathsDrawn(), 0);
    EXPECT_EQ(m_view->GetCurrentObject(), node->GetPrimitive());
    EXPECT_TRUE(m_view->IsDocumentTimelineNode(node));
    EXPECT_EQ(m_view->GetDocumentScene(), m_editor->Document().GetCurrentScene());
    // The path's blue along the middle of the canvas, half way between the ends.
    const QRect area = m_view->GetCanvasRect();
    const int x = area.left() + area.width() * 300 / 640;
    int blue = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QRgb p = shot.pixel(x, y);
        blue += (qBlue(p) > 150 && qBlue(p) > qRed(p) + 60 && qGreen(p) > qRed(p) + 20) ? 1 : 0;
    }
    EXPECT_GT(blue, 0);

    // Outlines: off until turned on; the suppression switch stands apart.
    EXPECT_FALSE(m_view->AreOutlinesShown());
    m_view->SetOutlinesShown(true);
    EXPECT_TRUE(m_view->AreOutlinesShown());
    EXPECT_FALSE(m_view->IsOutlineSuppressed());

    node->GetPrimitive()->SetMotionPath(nullptr);

    // Without the view the output gives no editor view.
    m_editor->Outputs().Unbind();
    m_view->DetachDocument();
    EXPECT_EQ(output->GetEditorView(), nullptr);
    m_view = nullptr;
}

TEST_F(CanvasViewSupport, ObjectsAndEventsFromOtherThreadsAreHandledOnTheUserInterfaceThread)
{
    NotedPluginEvents plugins;
    orvia::ScopedService<orvia::IPluginEvents> service(&plugins);
    orvia::test::EventLog log;
    orvia::ITextWindowView* view = m_view;
    std::thread worker([&] {
        auto doomed = std::make_unique<orvia::test::TestPrimitive>(0, &log, "embedded");
        std::unique_ptr<CPrimitive> primitive(doomed.release());
        EXPECT_TRUE(view->PostDeletePrimitive(primitive));
        EXPECT_EQ(primitive, nullptr) << "the view took it";
        EXPECT_TRUE(view->PostFrameEvent(42));
    });
    worker.join();
    EXPECT_TRUE(log.Events().empty()) << "not on the worker";
    EXPECT_TRUE(plugins.events.empty());
    QApplication::processEvents();
    EXPECT_GE(log.IndexOf("embedded deleted"), 0);
    ASSERT_EQ(plugins.events.size(), 1u);
    EXPECT_EQ(plugins.events[0].first, 42);
    EXPECT_EQ(plugins.events[0].second, std::this_thread::get_id());
    EXPECT_TRUE(plugins.extended.empty()) << "a plain event, not an extended one";
    std::unique_ptr<CPrimitive> none;
    EXPECT_FALSE(view->PostDeletePrimitive(none));
}

TEST_F(CanvasViewSupport, MeasuringRendersGoIntoTheCanvasObject)
{
    m_frame->show();
    (void)m_view->grab();
    orvia::ITextWindowView* view = m_view;
    ASSERT_NE(m_view->GetCanvasFBO(), nullptr);
    ASSERT_TRUE(m_view->EnsureContextCurrent());
    ASSERT_TRUE(view->BindFrameBufferObject());
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), m_view->GetCanvasFBO()->GetFramebufferName());
    view->UnbindFrameBufferObject();
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    EXPECT_NE(static_cast<GLuint>(bound), m_view->GetCanvasFBO()->GetFramebufferName());
    EXPECT_GT(view->GetCaptionHeight(), 0);

    // The advanced text effects' dialog is found by its title.
    QWidget dialog;
    dialog.setWindowTitle(QStringLiteral("Advanced Text FX"));
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    EXPECT_TRUE(view->IsForegroundWindowTitled("advanced text fx"));
    EXPECT_FALSE(view->IsForegroundWindowTitled("Properties"));
    EXPECT_FALSE(view->IsForegroundWindowTitled(nullptr));
}

TEST_F(CanvasViewSupport, PositionTextsReachTheMainWindowOnceTheLoopTurns)
{
    PositionPane pane;
    orvia::ScopedService<orvia::IFrameWindow> window(&pane);
    m_view->PostStatusText(QStringLiteral("X: 12.000  Y: 3.500"));
    EXPECT_TRUE(pane.texts.empty()) << "posted, not sent";
    QApplication::processEvents();
    ASSERT_EQ(pane.texts.size(), 1u);
    EXPECT_EQ(pane.texts[0].first, QStringLiteral("X: 12.000  Y: 3.500"));
    EXPECT_EQ(pane.texts[0].second, 0u);

    m_view->SetStatusOutput(false);
    m_view->PostStatusText(QStringLiteral("not shown"));
    QApplication::processEvents();
    EXPECT_EQ(pane.texts.size(), 1u);
    EXPECT_EQ(m_view->GetPostedStatusCount(), 1);
}

TEST_F(CanvasViewSupport, TheSafeAreaFollowsTheMainFrame)
{
    for (const char* key : {"Preference", "Main Frame"})
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QString::fromLatin1(key));
    orvia::CMainFrame core;
    orvia::ScopedService<orvia::CMainFrame> frame(&core);
    const CS canvas = core.GetCanvasStandard();
    ASSERT_GT(canvas.width, 0);

    // Without an area of its own the main frame takes 80 % by 80 %.
    orvia::CMainFrame::SafeTitleArea none;
    core.SetSafeTitleArea(none);
    const QRect client(0, 0, 500, 300);
    EXPECT_EQ(m_view->GetSafeAreaRect(client), QRect(50, 30, 400, 240));
    const orvia::CMainFrame::SafeTitleArea taken = core.GetSafeTitleArea();
    EXPECT_FLOAT_EQ(taken.left, canvas.width * 0.1f);
    EXPECT_FLOAT_EQ(taken.width, canvas.width * 0.8f);
    EXPECT_FLOAT_EQ(taken.height, canvas.height * 0.8f);

    // Its own area is scaled from its canvas to the rectangle.
    orvia::CMainFrame::SafeTitleArea own;
    own.left = static_cast<float>(canvas.width) / 4;
    own.top = static_cast<float>(canvas.height) / 5;
    own.width = static_cast<float>(canvas.width) / 2;
    own.height = static_cast<float>(canvas.height) / 2;
    core.SetSafeTitleArea(own);
    EXPECT_EQ(m_view->GetSafeAreaRect(QRect(10, 20, 400, 200)), QRect(110, 60, 200, 100));
}

TEST_F(CanvasViewSupport, AStandardAppliedToTheViewBecomesTheMainFramesCanvas)
{
    for (const char* key : {"Preference", "Main Frame"})
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QString::fromLatin1(key));
    orvia::CMainFrame core;
    orvia::ScopedService<orvia::CMainFrame> frame(&core);
    m_view->SetCanvasCS(CS(1280, 720, 1, 1, 0, 0, 50.0f), true, true);
    EXPECT_EQ(core.GetCanvasStandard().width, 1280);
    EXPECT_EQ(core.GetCanvasStandard().height, 720);
    EXPECT_DOUBLE_EQ(core.GetCanvasStandard().GetPixelAspect(), 1.0);
    EXPECT_FLOAT_EQ(core.GetCanvasStandard().frameRate, 50.0f);
    EXPECT_DOUBLE_EQ(m_view->GetFrameRate(), 50.0);

    // The same standard again leaves the main frame's safe area alone.
    orvia::CMainFrame::SafeTitleArea area;
    area.left = 100.0f;
    area.top = 50.0f;
    area.width = 1080.0f;
    area.height = 620.0f;
    core.SetSafeTitleArea(area);
    m_view->SetCanvasCS(CS(1280, 720, 1, 1, 0, 0, 50.0f), true, true);
    EXPECT_FLOAT_EQ(core.GetSafeTitleArea().left, 100.0f);
    EXPECT_FLOAT_EQ(core.GetSafeTitleArea().width, 1080.0f);
    // A new size scales it with the canvas.
    m_view->SetCanvasCS(CS(640, 360, 1, 1, 0, 0, 50.0f), true, true);
    EXPECT_EQ(core.GetCanvasStandard().width, 640);
    EXPECT_FLOAT_EQ(core.GetSafeTitleArea().left, 50.0f);
}

TEST_F(CanvasViewSupport, TheCanvasFramesDrawTheMainFramesSafeArea)
{
    for (const char* key : {"Preference", "Main Frame"})
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QString::fromLatin1(key));
    orvia::CMainFrame core;
    orvia::ScopedService<orvia::CMainFrame> frame(&core);
    const CS canvas = core.GetCanvasStandard();
    // The area as the buffer's canvas sees it: left and top a quarter in.
    orvia::CMainFrame::SafeTitleArea own;
    own.left = static_cast<float>(canvas.width) / 4;
    own.top = static_cast<float>(canvas.height) / 4;
    own.width = static_cast<float>(canvas.width) / 2;
    own.height = static_cast<float>(canvas.height) / 2;
    core.SetSafeTitleArea(own);
    m_frame->show();
    const QImage shot = m_view->grab().toImage();
    const QRect area = m_view->GetCanvasRect();
    ASSERT_FALSE(area.isEmpty());
    // The dotted safe-area line (yellowish) runs a quarter in, not a tenth.
    const auto yellowish = [](QRgb p) { return qRed(p) > 150 && qGreen(p) > 150 && qBlue(p) < 120; };
    int quarter = 0;
    int tenth = 0;
    const int quarterX = area.left() + area.width() / 4;
    const int tenthX = area.left() + area.width() / 10;
    for (int y = area.top() + area.height() * 3 / 10; y < area.top() + area.height() * 7 / 10; ++y) {
        for (int dx = -2; dx <= 2; ++dx) {
            quarter += yellowish(shot.pixel(quarterX + dx, y)) ? 1 : 0;
            tenth += yellowish(shot.pixel(tenthX + dx, y)) ? 1 : 0;
        }
    }
    EXPECT_GT(quarter, 10);
    EXPECT_EQ(tenth, 0);
}

TEST_F(CanvasViewSupport, APixelBlockIsShownScaledToTheView)
{
    m_frame->show();
    const QSize size = m_view->size();
    ASSERT_GT(size.width(), 10);
    // Two by two: red, green over blue, white.
    const uint8_t block[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    m_view->DrawPixels(block, 2, 2);
    const QImage shown = m_view->GetLastFrame();
    ASSERT_EQ(shown.size(), size);
    EXPECT_EQ(shown.pixel(2, 2) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(shown.pixel(size.width() - 3, 2) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(shown.pixel(2, size.height() - 3) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(shown.pixel(size.width() - 3, size.height() - 3) & 0xFFFFFF, 0xFFFFFFu);
    m_view->DrawPixels(nullptr, 2, 2);
    EXPECT_EQ(m_view->GetLastFrame().size(), size) << "no block: nothing changes";
}

TEST_F(CanvasViewSupport, PointsProjectToTheWindowAndBack)
{
    ASSERT_TRUE(m_view->EnsureContextCurrent());
    // A canvas of 640 x 360 pixel for pixel, depth -1 to 1.
    const int32_t viewport[4] = {0, 0, 640, 360};
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const double ortho[16] = {2.0 / 640, 0, 0, 0, 0, 2.0 / 360, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
    CMfcglView::ProjectedPoint point;
    point.x = 100.0;
    point.y = 60.0;
    point.z = 0.5;
    ASSERT_TRUE(CMfcglView::ProjectPoint(true, point, viewport, identity, ortho, false));
    EXPECT_NEAR(point.windowX, 100.0, 1e-9);
    EXPECT_NEAR(point.windowY, 300.0, 1e-9) << "y from the top";
    EXPECT_NEAR(point.depth, 0.25, 1e-9);

    CMfcglView::ProjectedPoint back;
    back.windowX = 320.0;
    back.windowY = 90.0;
    ASSERT_TRUE(CMfcglView::ProjectPoint(false, back, viewport, identity, ortho, true));
    EXPECT_NEAR(back.x, 320.0, 1e-9);
    EXPECT_NEAR(back.y, 270.0, 1e-9);
    EXPECT_NEAR(back.z, 0.0, 1e-9) << "at the depth of the origin";

    const double flat[16] = {};
    EXPECT_FALSE(CMfcglView::ProjectPoint(false, back, viewport, identity, flat, false)) << "no inverse";
    EXPECT_EQ(m_view->ClientXToScreen(7) - m_view->ClientXToScreen(0), 7);
    EXPECT_EQ(m_view->ClientYToScreen(9) - m_view->ClientYToScreen(0), 9);
}

TEST_F(CanvasViewSupport, UndoEventsOfEditsInProgressGoWithTheView)
{
    int deleted = 0;
    m_view->SetPendingUndo(0, std::make_unique<CountedUndoEvent>(&deleted));
    m_view->SetPendingUndo(1, std::make_unique<CountedUndoEvent>(&deleted));
    m_view->SetPendingUndo(4, std::make_unique<CountedUndoEvent>(&deleted));
    m_view->SetPendingUndo(5, std::make_unique<CountedUndoEvent>(&deleted));
    EXPECT_EQ(deleted, 1) << "no sixth slot: the event goes at once";
    EXPECT_NE(m_view->GetPendingUndo(1), nullptr);
    EXPECT_EQ(m_view->GetPendingUndo(2), nullptr);

    // An edit that ends hands its event on; the slot empties.
    std::unique_ptr<CUndoEvent> taken = m_view->TakePendingUndo(1);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(m_view->GetPendingUndo(1), nullptr);
    m_view->DeletePendingUndoEvents();
    EXPECT_EQ(deleted, 3);

    // The view's end deletes what is still pending.
    m_view->SetPendingUndo(3, std::make_unique<CountedUndoEvent>(&deleted));
    m_editor->Outputs().Unbind();
    m_view->DetachDocument();
    m_frame.reset();
    m_view = nullptr;
    EXPECT_EQ(deleted, 4);
    taken.reset();
    EXPECT_EQ(deleted, 5);
}

} // namespace
