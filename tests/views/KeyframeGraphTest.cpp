// The keyframe graph window on a canvas document (offscreen, drawn through
// EGL): the value windows it fits, key picks by click (the earlier key
// midway), key drags (refused onto a neighbour, first key keeps its frame),
// the context menu ("Show graph for:" ids, interpolation on one key and on
// every key, deletion refused at the start), the axis labels, the frame
// relay, and a reference image of a curve.

#include "views/keyframes/GraphFrame.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "document/message/MessageFrameDefaults.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/animation/KeyTrack.h"
#include "scene/graph/AnimationClipboard.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "views/CanvasOutputs.h"
#include "views/keyframes/GraphCommandIds.h"
#include "views/keyframes/GraphView.h"
#include "views/keyframes/VerticalAxis.h"
#include "views/keyframes/VerticalAxisGrid.h"
#include "views/timeline/TimeSlider.h"
#include "views/timeline/TimelineBar.h"

#include "platform/egl/Image.h"
#include "support/ReferenceImage.h"
#include "support/WidgetApplication.h"
#include "support/scene/SceneTestSupport.h"

#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace keyframe_graph_test {

using orvia::keyframes::CGraphFrame;
using orvia::keyframes::CGraphView;

const CS kGraphCanvas(320, 180, 1, 1, 0, 0, 30.0f);

class KeyframeGraph : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        m_document = std::make_unique<CTimelineDoc>(std::make_unique<orvia::CFrameBufferMgr>());
        m_document->OnNewDocument();
        m_document->GetFrameBufferMgr()->StartFrameBuffers();
        m_outputs = std::make_unique<orvia::CCanvasOutputs>(*m_document->GetFrameBufferMgr(), kGraphCanvas);
        m_outputs->Bind(nullptr);
        m_scene = m_outputs->CurrentFrameBuffer()->GetScene();
        ASSERT_NE(m_scene, nullptr);
    }
    void TearDown() override
    {
        m_frame.reset();
        if (m_outputs)
            m_outputs->Unbind();
        m_outputs.reset();
        if (m_document) {
            m_document->OnCloseDocument();
            m_document->GetFrameBufferMgr()->DeleteAll();
        }
        m_document.reset();
    }
    CNode* AddNode(const char* name, int32_t end = 99)
    {
        CNode* node = orvia::test::MakeNode(0, QString::fromLatin1(name), m_scene);
        node->AddRef();
        EXPECT_GE(m_scene->AddLink(node, nullptr, -1, true), 0);
        node->Release();
        node->SetStartFrame(0, true);
        node->SetEndFrame(end, false, true);
        // The graph draws the nodes of the timeline set.
        EXPECT_TRUE(m_scene->AddTimelineNode(node));
        return node;
    }
    void Key(CNode* node, int32_t attribute, int32_t frame, double value)
    {
        ASSERT_TRUE(node->SetKeyFrame(attribute, frame, value, -1, 0, nullptr, false));
    }
    void Open(uint32_t channel = orvia::attr::XPosition)
    {
        m_document->SelectChannel(channel);
        m_frame = std::make_unique<CGraphFrame>(*m_document);
        m_frame->resize(480, 300);
        m_frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame.get()));
        m_frame->OnInitialUpdate();
        View().MarkDirty();
        View().UpdateLayout();
    }
    CGraphView& View() { return m_frame->View(); }
    QPoint PixelOf(double frame, double value) { return View().PointToPixel(frame, value); }

    std::unique_ptr<CTimelineDoc> m_document;
    std::unique_ptr<orvia::CCanvasOutputs> m_outputs;
    CSceneGraph* m_scene = nullptr;
    std::unique_ptr<CGraphFrame> m_frame;
};

TEST_F(KeyframeGraph, AnUnkeyedPositionShowsTheDefaultWindow)
{
    AddNode("Plain");
    Open();
    const orvia::keyframes::ValueWindow window = View().GetValueWindow();
    EXPECT_DOUBLE_EQ(window.minimum, -2.0);
    EXPECT_DOUBLE_EQ(window.maximum, 2.0);
    EXPECT_DOUBLE_EQ(window.step, 0.1);
    // The axis shows the window, the frame window follows the slider.
    EXPECT_DOUBLE_EQ(m_frame->Axis().Grid().ValueMaximum(), 2.0);
    EXPECT_DOUBLE_EQ(View().GetFrameWindow().first, m_frame->Bar().Slider().Axis().Min());
    EXPECT_EQ(m_frame->windowTitle(), QStringLiteral("Keyframe Graph"));
}

TEST_F(KeyframeGraph, FlatKeysShowOneUnitAroundTheirValue)
{
    CNode* node = AddNode("Flat");
    Key(node, orvia::attr::XPosition, 0, 5.0);
    Key(node, orvia::attr::XPosition, 40, 5.0);
    Open();
    EXPECT_DOUBLE_EQ(View().GetValueWindow().minimum, 4.0);
    EXPECT_DOUBLE_EQ(View().GetValueWindow().maximum, 6.0);
}

TEST_F(KeyframeGraph, AClickOnTheCurveBetweenKeysSelectsTheEarlierKey)
{
    CNode* node = AddNode("Ramp");
    Key(node, orvia::attr::XPosition, 0, 0.0);
    Key(node, orvia::attr::XPosition, 20, 1.0);
    Key(node, orvia::attr::XPosition, 40, 0.0);
    Open();
    const QPoint key = PixelOf(20, 1.0);
    QTest::mouseClick(&View(), Qt::LeftButton, {}, key);
    EXPECT_EQ(View().GetSelectedNode(), node);
    EXPECT_EQ(View().GetSelectedAttribute(), orvia::attr::XPosition);
    EXPECT_EQ(View().GetSelectedKey(), 20);
    EXPECT_TRUE(m_frame->windowTitle().startsWith(QStringLiteral("Keyframe Graph - Ramp [ ")));
    // Halfway between two keys on the curve itself: a curve hit, no key.
    QTest::mouseClick(&View(), Qt::LeftButton, {}, PixelOf(10, 0.5));
    EXPECT_EQ(View().GetSelectedNode(), node);
    EXPECT_EQ(View().GetSelectedKey(), -1);
}

TEST_F(KeyframeGraph, KeyDragsMoveTheKeyButNotOntoItsNeighbour)
{
    CNode* node = AddNode("Drag");
    Key(node, orvia::attr::XPosition, 0, 0.0);
    Key(node, orvia::attr::XPosition, 20, 1.0);
    Key(node, orvia::attr::XPosition, 40, 0.0);
    Open();
    const CTransformation* transformation = node->GetActiveTransformation();
    QTest::mousePress(&View(), Qt::LeftButton, {}, PixelOf(20, 1.0));
    ASSERT_EQ(View().GetSelectedKey(), 20);
    QTest::mouseMove(&View(), PixelOf(25.5, 1.5));
    EXPECT_EQ(View().GetSelectedKey(), 25);
    EXPECT_EQ(transformation->GetNextKeyFrame(orvia::attr::XPosition, 0), 25);
    // Onto the neighbour at 40: nothing changes.
    QTest::mouseMove(&View(), PixelOf(40.2, 1.0));
    EXPECT_EQ(transformation->GetNextKeyFrame(orvia::attr::XPosition, 0), 25);
    QTest::mouseRelease(&View(), Qt::LeftButton, {}, PixelOf(40.2, 1.0));
    EXPECT_EQ(View().GetSelectedKey(), 25);

    // The first key keeps its frame and takes only the value.
    QTest::mousePress(&View(), Qt::LeftButton, {}, PixelOf(0, 0.0));
    ASSERT_EQ(View().GetSelectedKey(), 0);
    QTest::mouseMove(&View(), PixelOf(10, 1.0));
    double value = 0.0;
    EXPECT_EQ(transformation->GetFirstKeyFrame(orvia::attr::XPosition), 0);
    ASSERT_TRUE(node->GetKey(orvia::attr::XPosition, 0, &value, nullptr, nullptr));
    EXPECT_GT(value, 0.5);
    QTest::mouseRelease(&View(), Qt::LeftButton, {}, PixelOf(10, 1.0));
}

TEST_F(KeyframeGraph, ShowGraphForListsTheSelectedNodesTracksUpToTwentySix)
{
    CNode* node = AddNode("Tracks");
    Key(node, orvia::attr::XPosition, 0, 0.0);
    Key(node, orvia::attr::Transparency, 0, 50.0);
    Key(node, 40, 0, 1.0);
    Open();
    m_document->SetCurrentNode(node);
    ASSERT_EQ(m_document->GetSelectedNode(), node);
    // An empty corner hits no curve.
    std::unique_ptr<QMenu> menu = View().BuildContextMenu(QPoint(View().width() - 2, 2));
    ASSERT_NE(menu, nullptr);
    std::vector<uint32_t> ids;
    for (QAction* action : menu->actions()) {
        if (action->data().isValid())
            ids.push_back(action->data().toUInt());
    }
    EXPECT_EQ(ids, (std::vector<uint32_t>{orvia::keyframes::kCmdGraphShowGrid,
                                          orvia::keyframes::kCmdGraphBackgroundColour, 2963, 2963 + 16}));
    EXPECT_TRUE(View().OnCommand(orvia::keyframes::kCmdGraphShowGrid));
    EXPECT_FALSE(View().IsGridShown());
}

TEST_F(KeyframeGraph, InterpolationGoesToOneKeyOrToEveryKey)
{
    CNode* node = AddNode("Kinds");
    Key(node, orvia::attr::XPosition, 0, 0.0);
    Key(node, orvia::attr::XPosition, 20, 1.0);
    Key(node, orvia::attr::XPosition, 40, 0.0);
    Open();
    const CTransformation* transformation = node->GetActiveTransformation();
    auto kindAt = [&](int32_t frame) {
        int32_t kind = -9;
        transformation->GetKeyParams(frame, orvia::attr::XPosition, nullptr, &kind, nullptr);
        return kind;
    };
    std::unique_ptr<QMenu> menu = View().BuildContextMenu(PixelOf(20, 1.0));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(View().GetSelectedKey(), 20);
    EXPECT_TRUE(View().OnCommand(orvia::keyframes::kCmdGraphJump));
    EXPECT_EQ(kindAt(20), 2);
    EXPECT_NE(kindAt(0), 2);
    // A curve click selects no key: every key of the curve changes.
    menu = View().BuildContextMenu(PixelOf(10, 0.5));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(View().GetSelectedKey(), -1);
    EXPECT_TRUE(View().OnCommand(orvia::keyframes::kCmdGraphSpline));
    EXPECT_EQ(kindAt(0), 1);
    EXPECT_EQ(kindAt(20), 1);
    EXPECT_EQ(kindAt(40), 1);
}

TEST_F(KeyframeGraph, DeletingTheFirstKeyIsRefused)
{
    CNode* node = AddNode("Delete");
    Key(node, orvia::attr::XPosition, 0, 0.0);
    Key(node, orvia::attr::XPosition, 40, 1.0);
    Open();
    QTest::mouseClick(&View(), Qt::LeftButton, {}, PixelOf(0, 0.0));
    ASSERT_EQ(View().GetSelectedKey(), 0);
    EXPECT_TRUE(View().OnCommand(orvia::keyframes::kCmdGraphDeleteKey));
    EXPECT_EQ(node->GetActiveTransformation()->GetFirstKeyFrame(orvia::attr::XPosition), 0);
    EXPECT_EQ(View().GetSelectedKey(), 0);
}

TEST_F(KeyframeGraph, TheFirstTransparencyKeyMayBeDeleted)
{
    CNode* faded = AddNode("Faded");
    Key(faded, orvia::attr::Transparency, 0, 20.0);
    Key(faded, orvia::attr::Transparency, 40, 80.0);
    Open(orvia::attr::Transparency);
    QTest::mouseClick(&View(), Qt::LeftButton, {}, PixelOf(0, 20.0));
    ASSERT_EQ(View().GetSelectedNode(), faded);
    ASSERT_EQ(View().GetSelectedKey(), 0);
    EXPECT_TRUE(View().OnCommand(orvia::keyframes::kCmdGraphDeleteKey));
    EXPECT_EQ(faded->GetActiveTransformation()->GetFirstKeyFrame(orvia::attr::Transparency), 40);
}

TEST_F(KeyframeGraph, CopiesTheSelectedKeysValueOrTheCurvesTrack)
{
    CNode* node = AddNode("Copied");
    Key(node, orvia::attr::XPosition, 0, 0.0);
    Key(node, orvia::attr::XPosition, 20, 1.5);
    Key(node, orvia::attr::XPosition, 40, 0.0);
    Open();
    AnimationClipboardEntry entry;
    // Nothing selected: neither command copies.
    EXPECT_TRUE(View().OnCommand(orvia::keyframes::kCmdGraphCopyKeyValue));
    EXPECT_TRUE(View().OnCommand(orvia::keyframes::kCmdGraphCopyKeyTrack));
    EXPECT_FALSE(m_scene->GetAnimationClipboard(entry));

    // A curve without a key: no value, but the track.
    QTest::mouseClick(&View(), Qt::LeftButton, {}, PixelOf(10, 0.75));
    ASSERT_EQ(View().GetSelectedKey(), -1);
    EXPECT_TRUE(View().OnCommand(orvia::keyframes::kCmdGraphCopyKeyValue));
    EXPECT_FALSE(m_scene->GetAnimationClipboard(entry));
    EXPECT_TRUE(View().OnCommand(orvia::keyframes::kCmdGraphCopyKeyTrack));
    ASSERT_TRUE(m_scene->GetAnimationClipboard(entry));
    EXPECT_EQ(entry.kind, AnimationClipboardEntry::kKeyTrack);
    ASSERT_NE(entry.track, nullptr);
    EXPECT_EQ(entry.track->GetKeyCount(), 3u);
    EXPECT_EQ(entry.attribute, orvia::attr::XPosition);

    // The key at 20: its value.
    QTest::mouseClick(&View(), Qt::LeftButton, {}, PixelOf(20, 1.5));
    ASSERT_EQ(View().GetSelectedKey(), 20);
    EXPECT_TRUE(View().OnCommand(orvia::keyframes::kCmdGraphCopyKeyValue));
    ASSERT_TRUE(m_scene->GetAnimationClipboard(entry));
    EXPECT_EQ(entry.kind, AnimationClipboardEntry::kValue);
    EXPECT_DOUBLE_EQ(entry.value, 1.5);
}

TEST_F(KeyframeGraph, TheAxisLabelsTheWindowOnePerStep)
{
    AddNode("Axis");
    Open();
    orvia::keyframes::CVerticalAxisGrid& grid = m_frame->Axis().Grid();
    EXPECT_DOUBLE_EQ(grid.GridStep(), 0.1);
    EXPECT_EQ(orvia::keyframes::ValueAxisLabels(grid.ValueMinimum(), grid.ValueMaximum(), grid.GridStep()).size(),
              40u);
    // The bar is as wide as twice the wider end label.
    const int narrow = m_frame->Axis().width();
    grid.SetValueRange(0.0, 360.0);
    EXPECT_GT(m_frame->Axis().width(), narrow);
}

// A rising linear curve from 0 to 1 over 40 frames, its three keys red.
TEST_F(KeyframeGraph, ACurveMatchesItsReferenceImage)
{
    CNode* node = AddNode("Picture", 59);
    Key(node, orvia::attr::XPosition, 0, 0.0);
    Key(node, orvia::attr::XPosition, 20, 0.5);
    Key(node, orvia::attr::XPosition, 40, 1.0);
    Open();
    const QImage shot = View().Render();
    ASSERT_FALSE(shot.isNull());
    orvia::Image image(shot.width(), shot.height());
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb p = shot.pixel(x, y);
            image.SetPixelRGBA(x, y, (static_cast<uint32_t>(qRed(p)) << 24) | (static_cast<uint32_t>(qGreen(p)) << 16)
                                         | (static_cast<uint32_t>(qBlue(p)) << 8) | 0xFFu);
        }
    }
    orvia::test::ExpectImageMatchesReference(image, "views/keyframe_graph_curve", 24);
}

} // namespace keyframe_graph_test
