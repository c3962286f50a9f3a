// The canvas view's selection frame, reached through the view's paint on the
// document's canvas buffer: the frame around the selected objects' window
// rectangles, its eight handles drawn in blue, the handle hit test, and the
// cases that show no frame; a grabbed handle follows the pointer.

#include "EditorTestSupport.h"

#include "document/TimelineDoc.h"
#include "document/undo/UndoList.h"

#include "gl/DualGL.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/egl/EglContext.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "views/MfcglView.h"

#include "support/WidgetApplication.h"
#include "support/scene/SceneTestSupport.h"

#include <QApplication>
#include <QMouseEvent>

#include "support/CanvasCamera.h"

#include <gtest/gtest.h>

#include <array>

#include <memory>

namespace {

const CS kSelectionCanvas(640, 360, 1, 1, 0, 0, 25.0f);

class SelectionFrame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        if (!orvia::EglContext::Root())
            GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
        CDualGL::Register();
        m_editor = std::make_unique<orvia::test::EditorCanvas>(kSelectionCanvas);
        m_view = std::make_unique<CMfcglView>(&m_editor->Document());
        ASSERT_TRUE(m_view->OnCreate());
        m_editor->Outputs().Bind(m_view.get());
        m_view->AttachFrameBuffer(m_editor->CanvasBuffer());
        m_view->SetWorkArea(QSize(1280, 1024));
        m_view->ApplyBackgroundSettings();
        m_view->resize(640, 360);
    }
    void TearDown() override
    {
        if (m_view) {
            m_editor->Outputs().Unbind();
            m_view->DetachDocument();
        }
        m_view.reset();
        m_editor.reset();
    }

    // An object of `width` x `height` pixels with its lower left corner at
    // An object of `width` x `height` canvas pixels with its lower left
    // corner at pixel (x, y) of the canvas (y up), in scene units where the
    // scene's camera shows it; a child is placed relative to its parent.
    CNode* AddObject(double x, double y, float width, float height, CNode* parent = nullptr)
    {
        CSceneGraph* scene = m_editor->Document().GetCurrentScene();
        const CS raster = orvia::test::CameraRaster(*scene);
        const auto unit = static_cast<float>(orvia::test::ScenePerPixel(raster));
        auto* primitive = new orvia::test::TestPrimitive();
        const float extents[6] = {0.0f, width * unit, 0.0f, height * unit, 0.0f, 0.0f};
        primitive->SetExtents(extents);
        auto* node = new CNode(primitive, scene, true);
        node->AddRef();
        EXPECT_GE(scene->AddLink(node, parent, -1, true), 0);
        std::array<double, 3> at = orvia::test::SceneAtPixel(raster, x, y);
        if (parent) {
            // Relative to the parent's place: the offset alone, at its depth.
            at = {x * unit, y * unit, 0.0};
        }
        EXPECT_TRUE(node->SetKeyFrame(orvia::attr::XPosition, 0, at[0], 0, 0, nullptr, false));
        EXPECT_TRUE(node->SetKeyFrame(orvia::attr::YPosition, 0, at[1], 0, 0, nullptr, false));
        EXPECT_TRUE(node->SetKeyFrame(orvia::attr::ZPosition, 0, at[2], 0, 0, nullptr, false));
        node->Release();
        return node;
    }

    // Selects the node alone, or adds it to the selection (a toggle, not a range).
    void Select(CNode* node, bool add) { m_editor->Document().SelectNode(node, true, add, false); }

    std::unique_ptr<orvia::test::EditorCanvas> m_editor;
    std::unique_ptr<CMfcglView> m_view;
};

TEST_F(SelectionFrame, FramesTheSelectedObjectWithEightBlueHandles)
{
    CNode* node = AddObject(100, 60, 250, 170);
    AddObject(400, 20, 50, 30);
    Select(node, false);

    const QImage shown = m_view->grab().toImage();
    ASSERT_TRUE(m_view->IsSelectionFrameShown());
    const int32_t angle = static_cast<int32_t>(m_editor->CanvasBuffer()->GetCurrentViewAngle());
    // Canvas pixels with y upward: from (100, 60) to (350, 230).
    EXPECT_EQ(m_view->GetSelectionFrame(angle), QRect(100, 60, 250, 170));
    // In the view (y downward, the canvas fills the view): top 360 - 230.
    const QRect inView = m_view->SelectionFrameInView();
    EXPECT_EQ(inView, QRect(QPoint(100, 130), QPoint(350, 300)));

    const std::vector<QRect> handles = m_view->SelectionHandleRects();
    ASSERT_EQ(handles.size(), 8u);
    EXPECT_EQ(handles[0].center(), QPoint(99, 129)) << "6 x 6 around the top-left corner";
    for (const QRect& handle : handles) {
        const QRgb pixel = shown.pixel(handle.center());
        EXPECT_EQ(qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel)), qRgb(0, 0, 255));
    }
}

TEST_F(SelectionFrame, TheHitTestNamesHandlesAndTheInside)
{
    CNode* node = AddObject(200, 100, 100, 100);
    Select(node, false);
    (void)m_view->grab();
    ASSERT_TRUE(m_view->IsSelectionFrameShown());
    const std::vector<QRect> handles = m_view->SelectionHandleRects();
    ASSERT_EQ(handles.size(), 8u);
    for (int32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(m_view->HitSelectionFrame(handles[static_cast<size_t>(i)].center()), i);
        EXPECT_EQ(m_view->GetHandleMode(), i);
    }
    EXPECT_EQ(m_view->HitSelectionFrame(m_view->SelectionFrameInView().center()), 8);
    EXPECT_EQ(m_view->HitSelectionFrame(QPoint(5, 5)), -1);
    EXPECT_EQ(m_view->GetHandleMode(), 9);

    // The pointer: hovering over a corner shows the sizing cursor; a press
    // there takes the handle.
    const QPoint corner = handles[4].center();
    QMouseEvent hover(QEvent::MouseMove, QPointF(corner), m_view->mapToGlobal(QPointF(corner)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(m_view.get(), &hover);
    EXPECT_EQ(m_view->cursor().shape(), Qt::SizeFDiagCursor);
    EXPECT_EQ(m_view->GetHandleMode(), 9) << "hovering takes nothing";
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(corner), m_view->mapToGlobal(QPointF(corner)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_view.get(), &press);
    EXPECT_EQ(m_view->GetHandleMode(), 4);
}

TEST_F(SelectionFrame, AGroupIsFramedByItsSelectedChildren)
{
    CNode* group = AddObject(0, 0, 0, 0);
    CNode* child = AddObject(40, 20, 60, 30, group);
    Select(group, false);
    child->GetPrimitive()->SetSelected(true);
    (void)m_view->grab();
    ASSERT_TRUE(m_view->IsSelectionFrameShown());
    const int32_t angle = static_cast<int32_t>(m_editor->CanvasBuffer()->GetCurrentViewAngle());
    EXPECT_EQ(m_view->GetSelectionFrame(angle), QRect(40, 20, 60, 30));
    // A child that is not selected hides the frame.
    child->GetPrimitive()->SetSelected(false);
    (void)m_view->grab();
    EXPECT_FALSE(m_view->IsSelectionFrameShown());
}

TEST_F(SelectionFrame, NoFrameWithoutASelectionOrForAnObjectWithoutExtents)
{
    CNode* node = AddObject(200, 100, 100, 100);
    (void)m_view->grab();
    EXPECT_FALSE(m_view->IsSelectionFrameShown()) << "nothing selected";
    EXPECT_TRUE(m_view->SelectionHandleRects().empty());
    EXPECT_EQ(m_view->HitSelectionFrame(QPoint(250, 200)), -1);
    EXPECT_EQ(m_view->GetHandleMode(), 9);

    CNode* point = AddObject(10, 10, 0, 0);
    Select(point, false);
    (void)m_view->grab();
    EXPECT_FALSE(m_view->IsSelectionFrameShown()) << "an object that cannot be measured";

    // A selected object whose own mark says unselected hides the frame.
    Select(node, false);
    node->GetPrimitive()->SetSelected(false);
    (void)m_view->grab();
    EXPECT_FALSE(m_view->IsSelectionFrameShown());

    // While the buffer plays, the paint measures nothing and shows no frame.
    Select(node, false);
    m_editor->CanvasBuffer()->SetPlaying(true);
    (void)m_view->grab();
    EXPECT_FALSE(m_view->IsSelectionFrameShown());
    m_editor->CanvasBuffer()->SetPlaying(false);
    (void)m_view->grab();
    EXPECT_TRUE(m_view->IsSelectionFrameShown());
}

TEST_F(SelectionFrame, SeveralSeparateObjectsShowOneFrameAroundThemAll)
{
    CNode* first = AddObject(200, 100, 100, 100);
    CNode* second = AddObject(300, 200, 50, 30);
    CNode* third = AddObject(20, 10, 30, 30);
    const int32_t angle = static_cast<int32_t>(m_editor->CanvasBuffer()->GetCurrentViewAngle());
    // Added by toggle: the one selected before stays marked beside the new one.
    Select(first, false);
    Select(second, true);
    (void)m_view->grab();
    ASSERT_TRUE(m_view->IsSelectionFrameShown());
    EXPECT_EQ(m_view->GetSelectionFrame(angle), QRect(200, 100, 150, 130));
    EXPECT_TRUE(first->GetPrimitive()->IsSelected());
    EXPECT_EQ(m_view->SelectionHandleRects().size(), 8u);

    // A plain selection afterwards leaves one object marked and framed.
    Select(third, false);
    (void)m_view->grab();
    ASSERT_TRUE(m_view->IsSelectionFrameShown());
    EXPECT_EQ(m_view->GetSelectionFrame(angle), QRect(20, 10, 30, 30));
    EXPECT_FALSE(first->GetPrimitive()->IsSelected());
    EXPECT_FALSE(second->GetPrimitive()->IsSelected());

    // A node list selected at once is framed as a whole.
    m_editor->Document().SelectNodes({third, first});
    (void)m_view->grab();
    ASSERT_TRUE(m_view->IsSelectionFrameShown());
    EXPECT_EQ(m_view->GetSelectionFrame(angle), QRect(20, 10, 280, 190));
    EXPECT_FALSE(second->GetPrimitive()->IsSelected());
}

// A press, one move and the release on the view, as the mouse gives them.
void DragOnView(QWidget& view, const QPoint& from, const QPoint& by, Qt::KeyboardModifiers modifiers = {})
{
    const auto send = [&](QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), view.mapToGlobal(QPointF(at)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, modifiers);
        QApplication::sendEvent(&view, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, from + by / 2, Qt::LeftButton);
    send(QEvent::MouseMove, from + by, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, from + by, Qt::NoButton);
}

TEST_F(SelectionFrame, EachHandleFollowsThePointerAndTheOppositeEdgeStays)
{
    struct Case
    {
        int handle;
        QPoint by;
        QRect frame; // in the view after the drag, from (200, 160) to (300, 260) before
    };
    // 60 pixels out, and for the right edge 60 pixels in.
    const Case cases[] = {
        {0, {-60, -60}, QRect(QPoint(140, 100), QPoint(300, 260))},
        {1, {0, -60}, QRect(QPoint(200, 100), QPoint(300, 260))},
        {2, {60, -60}, QRect(QPoint(200, 100), QPoint(360, 260))},
        {3, {60, 0}, QRect(QPoint(200, 160), QPoint(360, 260))},
        {4, {60, 60}, QRect(QPoint(200, 160), QPoint(360, 320))},
        {5, {0, 60}, QRect(QPoint(200, 160), QPoint(300, 320))},
        {6, {-60, 60}, QRect(QPoint(140, 160), QPoint(300, 320))},
        {7, {-60, 0}, QRect(QPoint(140, 160), QPoint(300, 260))},
        {3, {-60, 0}, QRect(QPoint(200, 160), QPoint(240, 260))},
    };
    CUndoList& history = m_editor->Document().GetUndoList();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "handle " << c.handle << " by " << c.by.x() << ", " << c.by.y());
        CNode* node = AddObject(200, 100, 100, 100);
        ASSERT_TRUE(node->GetPrimitive()->SetBoolProperty(30, 0, false));
        Select(node, false);
        (void)m_view->grab();
        ASSERT_TRUE(m_view->IsSelectionFrameShown());
        ASSERT_EQ(m_view->SelectionFrameInView(), QRect(QPoint(200, 160), QPoint(300, 260)));
        const int steps = history.Count();
        DragOnView(*m_view, m_view->SelectionHandleRects()[static_cast<size_t>(c.handle)].center(), c.by);
        (void)m_view->grab();
        const QRect frame = m_view->SelectionFrameInView();
        EXPECT_NEAR(frame.left(), c.frame.left(), 1);
        EXPECT_NEAR(frame.right(), c.frame.right(), 1);
        EXPECT_NEAR(frame.top(), c.frame.top(), 1);
        EXPECT_NEAR(frame.bottom(), c.frame.bottom(), 1);
        EXPECT_EQ(history.Count(), steps + 1) << "the drag is one step of its own";
        m_editor->Document().GetCurrentScene()->RemoveNode(node, true, false);
    }
}

TEST_F(SelectionFrame, ACornerOfAnObjectInProportionKeepsItsShapeAndALockedOneKeepsItsScale)
{
    CNode* node = AddObject(200, 100, 100, 100);
    Select(node, false);
    (void)m_view->grab();
    ASSERT_TRUE(m_view->IsSelectionFrameShown());
    const auto scale = [node](int32_t attribute) {
        double value = 0.0;
        EXPECT_TRUE(node->GetAttributeAt(attribute, &value, 0, 0));
        return value;
    };
    // In proportion (the object's default): the horizontal step leads, the
    // lower left corner stays.
    DragOnView(*m_view, m_view->SelectionHandleRects()[2].center(), QPoint(50, 0));
    EXPECT_NEAR(scale(orvia::attr::XScale), 1.5, 0.02);
    EXPECT_NEAR(scale(orvia::attr::YScale), 1.5, 0.02);
    EXPECT_NEAR(scale(orvia::attr::ZScale), 1.5, 0.02);
    EXPECT_TRUE(m_view->IsEdited());
    (void)m_view->grab();
    const QRect frame = m_view->SelectionFrameInView();
    EXPECT_NEAR(frame.left(), 200, 1);
    EXPECT_NEAR(frame.bottom(), 260, 1);
    EXPECT_NEAR(frame.width(), 150, 1);
    EXPECT_NEAR(frame.height(), 150, 1);

    // An object locked against edits keeps its scale, by the mouse and by
    // the per-step scale of a grabbed manipulator axis alike.
    node->GetPrimitive()->SetPositionLocked(true);
    const double locked = scale(orvia::attr::XScale);
    DragOnView(*m_view, m_view->SelectionHandleRects()[3].center(), QPoint(30, 0));
    EXPECT_NEAR(scale(orvia::attr::XScale), locked, 1e-9);
    m_view->DragSelectionHandle(CMfcglView::kDragScaleProportional, 0x1, 30, 0);
    EXPECT_NEAR(scale(orvia::attr::XScale), locked, 1e-9);
}

} // namespace
