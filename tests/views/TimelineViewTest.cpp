// The timeline window on a canvas document (offscreen): which nodes and
// attributes get rows and in what order, the attribute row that hint 11
// deletes (its node keeps its row), key selection by click, key picks and
// drags on the bars with their undo step, bar end drags, the group drag
// with one undo step (also for bars far right on a wide window), the
// transition tabs, and the range check of the current frame.

#include "views/timeline/TimelineFrame.h"

#include "document/CanvasHints.h"
#include "document/CurrentTime.h"
#include "document/TimelineDoc.h"
#include "document/message/MessageFrameDefaults.h"
#include "document/transformevents/TransformEventsFactory.h"
#include "document/undo/UndoAdjustTL.h"
#include "document/undo/UndoEvent.h"
#include "document/undo/UndoList.h"
#include "document/undo/UndoMoveKF.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "platform/messaging/Messaging.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/LocalNodesSwitch.h"
#include "scene/graph/SceneElements.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/3DMotionPath.h"
#include "scene/primitive/Primitive.h"
#include "scene/ports/2DObjectEffect.h"
#include "scene/ports/SceneDocument.h"
#include "scene/ports/SceneManagerAccess.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "views/CanvasOutputs.h"
#include "views/timeline/TimelineBar.h"
#include "views/timeline/TimelineCommandIds.h"
#include "views/timeline/TimelineItem.h"
#include "views/timeline/TimelineView.h"
#include "views/timeline/TimeSlider.h"
#include "views/timeline/TransitionTabs.h"

#include "platform/egl/Image.h"
#include "support/ReferenceImage.h"
#include "support/WidgetApplication.h"
#include "support/scene/SceneTestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace timeline_view_test {

using orvia::timeline::CTimelineFrame;
using orvia::timeline::CTimelineItem;
using orvia::timeline::CTimelineView;

const CS kTimelineCanvas(320, 180, 1, 1, 0, 0, 30.0f);

class StatusLine : public orvia::MessageFrameDefaults
{
public:
    void ShowStatusText(const QString& text) override { last = text; }
    QString last;
};

// A 3D template that keeps its children out of the timeline.
class HidingTemplate : public orvia::test::TestPrimitive
{
public:
    HidingTemplate() : TestPrimitive(orvia::ptype::Template3D) {}
    bool ShowsChildrenInTimeline() const override { return false; }
};

// Counts the hints a view of the document hears.
class HintProbe : public orvia::IDocumentView
{
public:
    void OnUpdate(orvia::IDocumentView*, uint32_t hint, void*) override { hints.push_back(orvia::hint::Code(hint)); }
    std::vector<uint32_t> hints;
};

class TimelineWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        m_document = std::make_unique<CTimelineDoc>(std::make_unique<orvia::CFrameBufferMgr>());
        m_document->OnNewDocument();
        m_document->GetFrameBufferMgr()->StartFrameBuffers();
        m_outputs = std::make_unique<orvia::CCanvasOutputs>(*m_document->GetFrameBufferMgr(), kTimelineCanvas);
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
    CNode* AddNode(const char* name, int32_t start = 0, int32_t end = 99, CNode* parent = nullptr)
    {
        CNode* node = orvia::test::MakeNode(0, QString::fromLatin1(name), m_scene);
        return Link(node, start, end, parent);
    }
    CNode* Link(CNode* node, int32_t start, int32_t end, CNode* parent = nullptr)
    {
        node->AddRef();
        EXPECT_GE(m_scene->AddLink(node, parent, -1, true), 0);
        node->Release();
        node->SetStartFrame(start, true);
        node->SetEndFrame(end, false, true);
        return node;
    }
    void Key(CNode* node, int32_t attribute, int32_t frame, double value)
    {
        ASSERT_TRUE(node->SetKeyFrame(attribute, frame, value, -1, 0, nullptr, false));
    }
    void Open(int width = 800)
    {
        m_frame = std::make_unique<CTimelineFrame>(*m_document);
        m_frame->resize(width, 300);
        m_frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame.get()));
        m_frame->OnInitialUpdate();
        View().LayoutAllRows();
    }
    CTimelineView& View() { return m_frame->View(); }
    CTimelineItem* BarOf(CNode* node, int32_t attribute = -1)
    {
        return View().BarOf(View().FindRow(node, attribute, false));
    }
    // A drag on a bar from one local x to another at half height (upper
    // half unless `lower`).
    void Drag(CTimelineItem& bar, int from, int to, bool lower = false)
    {
        const int y = lower ? bar.height() * 3 / 4 : bar.height() / 4;
        QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(from, y));
        QTest::mouseMove(&bar, QPoint(to, y));
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(to, y));
        orvia::PumpMessages();
        QApplication::processEvents();
    }
    int KeyX(CTimelineItem& bar, int32_t frame) { return m_frame->FrameToX(frame) - View().BarFrameX(bar); }

    CTransformEventsFactory m_factory;
    orvia::ScopedService<orvia::ITransformEventsFactory> m_factoryService{&m_factory};
    CCurrentTime m_time;
    orvia::ScopedService<CCurrentTime> m_timeService{&m_time};
    StatusLine m_status;
    orvia::ScopedService<orvia::IMessageFrame> m_statusService{&m_status};
    std::unique_ptr<CTimelineDoc> m_document;
    std::unique_ptr<orvia::CCanvasOutputs> m_outputs;
    CSceneGraph* m_scene = nullptr;
    std::unique_ptr<CTimelineFrame> m_frame;
};

TEST_F(TimelineWindow, RowsShowTheNodesFromLastToFirst)
{
    CNode* a = AddNode("A");
    CNode* b = AddNode("B");
    CNode* c = AddNode("C");
    CNode* child = AddNode("Child", 0, 99, a);
    CNode* bare = new CNode(new orvia::test::TestPrimitive(0), m_scene, false);
    bare->AddRef();
    ASSERT_GE(m_scene->AddLink(bare, nullptr, -1, true), 0);
    bare->Release();
    bare->EmptyTransformMap();
    CNode* holder = Link(new CNode(new HidingTemplate(), m_scene, true), 0, 99);
    CNode* letter = AddNode("Letter", 0, 99, holder);
    Open();
    const std::vector<CNode*> rows = View().RowNodes();
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(std::find(rows.begin(), rows.end(), c) < std::find(rows.begin(), rows.end(), b), true);
    EXPECT_EQ(std::find(rows.begin(), rows.end(), b) < std::find(rows.begin(), rows.end(), a), true);
    EXPECT_NE(std::find(rows.begin(), rows.end(), child), rows.end()) << "children are root rows too";
    EXPECT_EQ(View().FindRow(child, -1, false)->parent(), nullptr);
    EXPECT_EQ(View().FindRow(bare, -1, false), nullptr) << "no active transformation, no row";
    EXPECT_NE(View().FindRow(holder, -1, false), nullptr);
    EXPECT_EQ(View().FindRow(letter, -1, false), nullptr) << "a template hiding its children shows none";
}

// A constant track has no row; hint 11 with the node collapsed deletes the
// row again, and the node keeps its own row: a later add makes no second.
TEST_F(TimelineWindow, AnAttributeRowDeletedOnHint11KeepsItsNodesRow)
{
    CNode* a = AddNode("A");
    Key(a, orvia::attr::XPosition, 0, 5.0);
    Key(a, orvia::attr::XPosition, 40, 5.0);
    Open();
    QTreeWidgetItem* nodeRow = View().FindRow(a, -1, false);
    ASSERT_NE(nodeRow, nullptr);
    EXPECT_EQ(nodeRow->childCount(), 0) << "a constant track has no row";

    Key(a, orvia::attr::XPosition, 40, 9.0);
    m_document->UpdateAllViews(nullptr, orvia::hint::Pack(orvia::hint::kAttributeChanged, orvia::attr::XPosition), a);
    ASSERT_EQ(nodeRow->childCount(), 1) << "a changing track gets its row";

    Key(a, orvia::attr::XPosition, 40, 5.0);
    nodeRow->setExpanded(false);
    m_document->UpdateAllViews(nullptr, orvia::hint::Pack(orvia::hint::kAttributeChanged, orvia::attr::XPosition), a);
    EXPECT_EQ(nodeRow->childCount(), 0) << "constant again while collapsed: the row goes";
    EXPECT_EQ(View().FindRow(a, -1, false), nodeRow) << "the node keeps its row";

    m_document->UpdateAllViews(nullptr, orvia::hint::kStructureChanged, a);
    const std::vector<CNode*> rows = View().RowNodes();
    EXPECT_EQ(std::count(rows.begin(), rows.end(), a), 1) << "no second row";

    Key(a, orvia::attr::XPosition, 40, 7.0);
    m_document->UpdateAllViews(nullptr, orvia::hint::Pack(orvia::hint::kAttributeChanged, orvia::attr::XPosition), a);
    m_document->UpdateAllViews(nullptr, orvia::hint::Pack(orvia::hint::kKeyTrackDeleted, orvia::attr::XPosition), a);
    EXPECT_EQ(nodeRow->childCount(), 0) << "hint 20 deletes the row";
    EXPECT_EQ(View().FindRow(a, -1, false), nodeRow);
}

TEST_F(TimelineWindow, AClickNearAKeySelectsItAndFourFramesAwayNone)
{
    CNode* a = AddNode("A");
    Key(a, orvia::attr::XPosition, 20, 3.0);
    Open();
    CTimelineItem* bar = BarOf(a);
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    QTest::mouseClick(bar, Qt::RightButton, {}, QPoint(KeyX(*bar, 22), bar->height() / 2));
    EXPECT_EQ(View().GetSelectedKey(), 20);
    EXPECT_EQ(bar->GetSelectedKey(), 20);
    EXPECT_EQ(m_status.last, QStringLiteral("Keyframe selected at 0:20 for A"));
    QTest::mouseClick(bar, Qt::RightButton, {}, QPoint(KeyX(*bar, 24), bar->height() / 2));
    EXPECT_EQ(View().GetSelectedKey(), -1);
    EXPECT_TRUE(m_status.last.isEmpty());
}

TEST_F(TimelineWindow, BarsPickKeysWithinTwoPixelsAndResizeOnTheLastKeysLowerHalf)
{
    CNode* a = AddNode("A", 0, 99);
    Key(a, orvia::attr::XPosition, 30, 3.0);
    Key(a, orvia::attr::XPosition, 99, 6.0);
    Open();
    CTimelineItem* bar = BarOf(a);
    ASSERT_NE(bar, nullptr);
    const int upper = bar->height() / 4;
    const int lower = bar->height() * 3 / 4;
    EXPECT_EQ(bar->PickKey(KeyX(*bar, 30) + 2, upper, false), 30);
    EXPECT_EQ(bar->PickKey(KeyX(*bar, 30) - 2, lower, false), 30);
    EXPECT_EQ(bar->PickKey(KeyX(*bar, 30) + 3, upper, false), -1);
    EXPECT_EQ(bar->PickKey(KeyX(*bar, 99), upper, false), 99) << "the last key in the upper half";
    EXPECT_EQ(bar->PickKey(KeyX(*bar, 99), lower, false), -1) << "in the lower half it resizes";
    EXPECT_EQ(bar->PickKey(KeyX(*bar, 0) + 1, upper, false), -1) << "never the first frame's key";

    // The press on the last key's lower half drags the right end.
    Drag(*bar, bar->width() - 2, bar->width() + 18, true);
    EXPECT_EQ(a->GetEndFrame(), 109);
    EXPECT_EQ(a->GetStartFrame(), 0);
}

TEST_F(TimelineWindow, LeftEndDragsKeepTheEndAndCameraKeepsItsStart)
{
    CNode* a = AddNode("A", 20, 119);
    CNode* camera = AddNode("Camera", 20, 119);
    Open();
    CTimelineItem* bar = BarOf(a);
    ASSERT_NE(bar, nullptr);
    Drag(*bar, 2, 22);
    EXPECT_EQ(a->GetStartFrame(), 30);
    EXPECT_EQ(a->GetEndFrame(), 119) << "the right end keeps its frame";

    CTimelineItem* cameraBar = BarOf(camera);
    ASSERT_NE(cameraBar, nullptr);
    Drag(*cameraBar, 2, 22);
    EXPECT_EQ(camera->GetStartFrame(), 20);
}

// A range drag moves the node's keys with its start: its motion path is
// built again through them.
TEST_F(TimelineWindow, ARangeDragRebuildsTheMotionPath)
{
    CNode* a = AddNode("A", 20, 119);
    Key(a, orvia::attr::XPosition, 20, 1.0);
    Key(a, orvia::attr::XPosition, 60, 2.0);
    C3DMotionPath path(a->GetPrimitive());
    a->GetPrimitive()->SetMotionPath(&path);
    ASSERT_NE(a->GetActiveTransformation(), nullptr);
    path.Build(*a->GetActiveTransformation());
    ASSERT_TRUE(path.HasKeyPoints());
    const int32_t before = path.GetSegments().front().startFrame;
    Open();
    CTimelineItem* bar = BarOf(a);
    ASSERT_NE(bar, nullptr);
    Drag(*bar, 2, 22);
    ASSERT_EQ(a->GetStartFrame(), 30);
    EXPECT_EQ(path.GetSegments().front().startFrame, before + 10);
    a->GetPrimitive()->SetMotionPath(nullptr);
}

// An image effect that counts its resets.
class CountedImageEffect : public C2DObjectEffect
{
public:
    void SetOwner(CPrimitive* owner) override { m_owner = owner; }
    CPrimitive* GetOwner() const override { return m_owner; }
    void Detach() override {}
    bool CanDispose() const override { return false; }
    void Reset() override { ++resets; }
    int resets = 0;

private:
    CPrimitive* m_owner = nullptr;
};

// A range drag of a picture prepares its image effect again; another kind
// of object with one keeps it as it is.
TEST_F(TimelineWindow, ARangeDragResetsAPicturesImageEffect)
{
    const struct
    {
        int32_t type;
        int resets;
    } cases[] = {{orvia::ptype::Image2D, 1}, {0, 0}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.type);
        CNode* node = Link(orvia::test::MakeNode(row.type, QStringLiteral("P%1").arg(row.type), m_scene), 20, 119);
        CountedImageEffect effect;
        node->GetPrimitive()->SetAttachedImageEffect(&effect);
        const int before = effect.resets;
        Open();
        CTimelineItem* bar = BarOf(node);
        ASSERT_NE(bar, nullptr);
        Drag(*bar, 2, 22);
        ASSERT_EQ(node->GetStartFrame(), 30);
        EXPECT_EQ(effect.resets - before, row.resets);
        m_frame.reset();
        node->GetPrimitive()->ClearAttachedImageEffect();
    }
}

// Three tracks keyed at one frame show one marker, and a drag of it moves
// the key of all three; one Undo of the step puts them back.
TEST_F(TimelineWindow, AKeyDragMovesEveryTrackKeyedThereWithOneUndoStep)
{
    CNode* a = AddNode("A", 0, 99);
    for (int32_t attribute : {orvia::attr::XPosition, orvia::attr::YPosition, orvia::attr::ZPosition}) {
        Key(a, attribute, 30, 1.0 + attribute);
        Key(a, attribute, 60, 8.0);
    }
    Open();
    CTimelineItem* bar = BarOf(a);
    ASSERT_NE(bar, nullptr);
    const std::vector<CTimelineItem::KeyMarker> markers = bar->KeyMarkers();
    ASSERT_EQ(markers.size(), 2u) << "frames 30 and 60, each once";
    EXPECT_EQ(markers[0].x, KeyX(*bar, 30));
    EXPECT_EQ(markers[0].kind, CTimelineItem::KeyMarker::Kind::Middle);

    const int from = KeyX(*bar, 30);
    Drag(*bar, from, from + 10);
    for (int32_t attribute : {orvia::attr::XPosition, orvia::attr::YPosition, orvia::attr::ZPosition}) {
        EXPECT_TRUE(a->GetKey(attribute, 35, nullptr, nullptr, nullptr)) << attribute;
        EXPECT_FALSE(a->GetKey(attribute, 30, nullptr, nullptr, nullptr)) << attribute;
    }
    CUndoList& history = m_document->GetUndoList();
    ASSERT_EQ(history.Count(), 1);
    EXPECT_NE(dynamic_cast<CUndoMoveKF*>(history.EventAt(0)), nullptr);
    ASSERT_TRUE(history.EventAt(0)->Undo());
    for (int32_t attribute : {orvia::attr::XPosition, orvia::attr::YPosition, orvia::attr::ZPosition})
        EXPECT_TRUE(a->GetKey(attribute, 30, nullptr, nullptr, nullptr)) << attribute;
}

// The other selected root bars take the same change, one undo step for
// all, also a bar far right of x = 1500 on a wide window.
TEST_F(TimelineWindow, AGroupDragMovesEverySelectedBarWithOneUndoStep)
{
    CNode* a = AddNode("A", 0, 99);
    CNode* b = AddNode("B", 10, 59);
    CNode* far = AddNode("Far", 800, 849);
    CNode* other = AddNode("Other", 0, 49);
    Open(2400);
    m_document->SelectNodes({a, b, far});
    View().RefreshSelection();
    View().LayoutAllRows();
    CTimelineItem* bar = BarOf(a);
    CTimelineItem* farBar = BarOf(far);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(farBar, nullptr);
    ASSERT_TRUE(farBar->isVisible());
    ASSERT_GT(farBar->mapToGlobal(QPoint(0, 0)).x() - m_frame->mapToGlobal(QPoint(0, 0)).x(), 1500);

    ASSERT_TRUE(bar->IsSelected());
    ASSERT_TRUE(BarOf(b)->IsSelected());
    ASSERT_TRUE(farBar->IsSelected());
    Drag(*bar, bar->width() - 2, bar->width() + 18);
    EXPECT_EQ(a->GetEndFrame(), 109);
    EXPECT_EQ(b->GetEndFrame(), 69);
    EXPECT_EQ(far->GetEndFrame(), 859) << "a selected bar far right moves too";
    EXPECT_EQ(other->GetEndFrame(), 49) << "an unselected bar stays";
    CUndoList& history = m_document->GetUndoList();
    ASSERT_EQ(history.Count(), 1);
    ASSERT_NE(dynamic_cast<CUndoAdjustTL*>(history.EventAt(0)), nullptr);
    ASSERT_TRUE(history.EventAt(0)->Undo());
    EXPECT_EQ(a->GetEndFrame(), 99);
    EXPECT_EQ(b->GetEndFrame(), 59);
    EXPECT_EQ(far->GetEndFrame(), 849);
}

TEST_F(TimelineWindow, TransitionTabsListFilterWrapAndHit)
{
    AddNode("A");
    for (const char* name : {"Update In", "Z", "Effect In"})
        ASSERT_TRUE(m_scene->AddTransition(QString::fromLatin1(name), false)) << name;
    Open();
    orvia::timeline::CTransitionTabs* tabs = m_frame->Bar()->Tabs();
    ASSERT_NE(tabs, nullptr);
    const QString defaultName = m_scene->GetTransformSetName().isEmpty() ? QStringLiteral("Default")
                                                                         : m_scene->GetTransformSetName();
    EXPECT_EQ(tabs->TabNames(), (QStringList{QStringLiteral("Effect In"), defaultName, QStringLiteral("Update In"),
                                             QStringLiteral("Z")}));

    // The default transition's menu has Rename and Remove disabled.
    const auto enabled = [](QMenu& menu, uint32_t id) {
        for (QAction* action : menu.actions()) {
            if (action->data().toUInt() == id)
                return action->isEnabled();
        }
        return false;
    };
    std::unique_ptr<QMenu> defaultMenu = tabs->MakeTabMenu(defaultName);
    EXPECT_FALSE(enabled(*defaultMenu, 41128));
    EXPECT_FALSE(enabled(*defaultMenu, 41134));
    std::unique_ptr<QMenu> zMenu = tabs->MakeTabMenu(QStringLiteral("Z"));
    EXPECT_TRUE(enabled(*zMenu, 41128));
    EXPECT_TRUE(enabled(*zMenu, 41134));

    // 25 pixels below the first tab's top still hits it.
    QTabBar& bar = tabs->TabBar();
    const QPoint below = bar.mapToGlobal(bar.tabRect(0).topLeft() + QPoint(4, 25));
    EXPECT_EQ(tabs->TabFromPoint(below), 0);

    // Tab on the last tab wraps to the first (through the view's key).
    bar.setCurrentIndex(bar.count() - 1);
    QApplication::processEvents();
    QTest::keyClick(&View(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(tabs->CurrentTab(), 0);
    QTest::keyClick(&View(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(tabs->CurrentTab(), tabs->TabBar().count() - 1);

    // The filter "Up" keeps the names holding it and the active one.
    m_scene->ActivateTransform(defaultName, CSceneGraph::kActivateNow);
    QLineEdit& filter = tabs->FilterEdit();
    filter.clear();
    QTest::keyClicks(&filter, QStringLiteral("Up"));
    EXPECT_EQ(tabs->TabNames(), (QStringList{defaultName, QStringLiteral("Update In")}));

    // The filter is the program's: a bar made now shows it and filters alike.
    orvia::timeline::CTimelineBar other(*m_document);
    ASSERT_NE(other.Tabs(), nullptr);
    EXPECT_EQ(other.Tabs()->FilterEdit().text(), QStringLiteral("Up"));
    EXPECT_EQ(other.Tabs()->FilterText(), QStringLiteral("Up"));
    other.Tabs()->FilterEdit().textEdited(QString());
    EXPECT_TRUE(tabs->FilterText().isEmpty());
}

// The wheel steps the current frame by a frame a notch (down: later) from
// where it is, not back to where the thumb was last dragged; never below 0.
TEST(TimeSliderWheel, EachNotchStepsTheCurrentFrameByOne)
{
    orvia::test::WidgetApplication();
    orvia::timeline::CTimeSlider slider;
    slider.resize(660, orvia::timeline::CTimeSlider::kHeight);
    int32_t current = 0;
    slider.SetHost({[&current](int32_t frame, bool) { current = frame; }, [&current] { return current; },
                    [] { return 300; }, [] {}});
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(20, 10));
    const int32_t dragged = current;
    current = 40;
    const auto wheel = [&slider](int notch) {
        const QPointF at(100, 10);
        QWheelEvent event(at, slider.mapToGlobal(at), QPoint(), QPoint(0, notch), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&slider, &event);
    };
    wheel(-120);
    EXPECT_EQ(current, 41);
    EXPECT_NE(current, dragged);
    wheel(120);
    wheel(120);
    EXPECT_EQ(current, 39);
    current = 0;
    wheel(120);
    EXPECT_EQ(current, 0);
}

// An output's scene manager: its scenes are on air.
class OnAirSceneManager : public orvia::ISceneManager
{
public:
    bool IsActive() const override { return true; }
    void ReinsertScene(CSceneGraph&, const std::function<void()>& change) override { change(); }
    bool ChangeScenePriority(CSceneGraph&, int32_t) override { return false; }
};

// While a scene plays on an output its tabs stay empty; at rest they show.
TEST_F(TimelineWindow, AScenePlayingOnAnOutputShowsNoTabs)
{
    AddNode("A");
    ASSERT_TRUE(m_scene->AddTransition(QStringLiteral("Z"), false));
    Open();
    orvia::timeline::CTransitionTabs* tabs = m_frame->Bar()->Tabs();
    ASSERT_NE(tabs, nullptr);
    CSceneElements item(std::make_unique<CSceneGraph>(false), kTimelineCanvas, kTimelineCanvas, nullptr);
    CSceneGraph& onAir = *item.GetScene();
    for (const char* name : {"Y", "W"})
        ASSERT_TRUE(onAir.AddTransition(QString::fromLatin1(name), false)) << name;
    OnAirSceneManager output;
    item.SetSceneManager(&output);
    onAir.SetPlayStateWord(0x4u); // on air
    ASSERT_TRUE(onAir.IsPlayingOnOutput());
    EXPECT_TRUE(tabs->RecreateTabList(&onAir));
    EXPECT_TRUE(tabs->TabNames().isEmpty());
    onAir.SetPlayStateWord(0x1u);
    EXPECT_TRUE(tabs->RecreateTabList(&onAir));
    EXPECT_TRUE(tabs->TabNames().contains(QStringLiteral("Y")));
    item.SetSceneManager(nullptr);
}

// "Transitions changed" (hint 23) rebuilds the tabs for its scene, or for
// the current scene when that scene's play range runs.
TEST_F(TimelineWindow, TransitionsChangedFollowsItsSceneUnlessItsPlayRangeRuns)
{
    AddNode("A");
    ASSERT_TRUE(m_scene->AddTransition(QStringLiteral("Z"), false));
    Open();
    orvia::timeline::CTransitionTabs* tabs = m_frame->Bar()->Tabs();
    ASSERT_NE(tabs, nullptr);
    CSceneElements item(std::make_unique<CSceneGraph>(false), kTimelineCanvas, kTimelineCanvas, nullptr);
    for (const char* name : {"Y", "W"})
        ASSERT_TRUE(item.GetScene()->AddTransition(QString::fromLatin1(name), false)) << name;
    m_document->UpdateAllViews(nullptr, orvia::hint::kSceneChanged, item.GetScene());
    EXPECT_TRUE(tabs->TabNames().contains(QStringLiteral("Y")));
    OnAirSceneManager output;
    item.SetSceneManager(&output);
    item.SetPlayRangeActive();
    ASSERT_TRUE(item.IsPlayRangeActive());
    m_document->UpdateAllViews(nullptr, orvia::hint::kSceneChanged, item.GetScene());
    EXPECT_TRUE(tabs->TabNames().contains(QStringLiteral("Z")));
    EXPECT_FALSE(tabs->TabNames().contains(QStringLiteral("Y")));
    item.SetSceneManager(nullptr);
}

// Show Local Nodes is the program's switch the scene's render walks read.
TEST_F(TimelineWindow, ShowLocalNodesSetsTheScenesSwitch)
{
    AddNode("A");
    Open();
    orvia::timeline::CTransitionTabs* tabs = m_frame->Bar()->Tabs();
    ASSERT_NE(tabs, nullptr);
    const bool before = orvia::IsShowingLocalNodes();
    EXPECT_TRUE(tabs->OnCommand(orvia::timeline::kCmdShowLocalNodes));
    EXPECT_EQ(orvia::IsShowingLocalNodes(), !before);
    orvia::timeline::CTimelineBar other(*m_document);
    EXPECT_EQ(other.Tabs()->ShowLocalNodes(), !before);
    EXPECT_TRUE(tabs->OnCommand(orvia::timeline::kCmdShowLocalNodes));
    EXPECT_EQ(orvia::IsShowingLocalNodes(), before);
}

TEST_F(TimelineWindow, OnlyAScrolledRangeTellsTheViews)
{
    AddNode("A");
    Open();
    HintProbe probe;
    m_document->AddView(&probe);
    m_frame->SetCurrentFrameMessage(false, 10);
    EXPECT_EQ(std::count(probe.hints.begin(), probe.hints.end(), orvia::hint::kKeysChanged), 0);
    const int32_t max = m_frame->Bar()->Slider().Axis().Max();
    m_frame->SetCurrentFrameMessage(false, max - 1);
    EXPECT_GT(m_frame->Bar()->Slider().Axis().Min(), 0);
    EXPECT_EQ(std::count(probe.hints.begin(), probe.hints.end(), orvia::hint::kKeysChanged), 1);
    m_document->RemoveView(&probe);
}

// A widget as the operator sees it.
orvia::Image TimelineShownImage(QWidget& widget)
{
    const QImage shot = widget.grab().toImage().convertToFormat(QImage::Format_RGBA8888);
    orvia::Image image(shot.width(), shot.height());
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb p = shot.pixel(x, y);
            image.SetPixelRGBA(x, y, (static_cast<uint32_t>(qRed(p)) << 24) | (static_cast<uint32_t>(qGreen(p)) << 16) |
                                         (static_cast<uint32_t>(qBlue(p)) << 8) | static_cast<uint32_t>(qAlpha(p)));
        }
    }
    return image;
}

// The ruler at 29.97 frames per second and zoom 2 with the current-frame
// marker at frame 45; a node bar with its key markers (first, middle, last)
// and the green current-frame line.
TEST_F(TimelineWindow, TheRulerAndABarAsTheOperatorSeesThem)
{
    CNode* a = AddNode("A", 0, 99);
    Key(a, orvia::attr::XPosition, 30, 3.0);
    Key(a, orvia::attr::XPosition, 99, 6.0);
    Open(600);
    m_frame->SetFrameRate(29.97f);
    m_frame->SetCurrentFrameMessage(false, 45);
    orvia::timeline::CTimeSlider& slider = m_frame->Bar()->Slider();
    ASSERT_FLOAT_EQ(slider.Axis().Zoom(), 2.0f);
    orvia::test::ExpectImageMatchesReference(TimelineShownImage(slider), "views/timeline_ruler", 24);
    CTimelineItem* bar = BarOf(a);
    ASSERT_NE(bar, nullptr);
    bar->update();
    orvia::test::ExpectImageMatchesReference(TimelineShownImage(*bar), "views/timeline_bar", 24);
}

} // namespace timeline_view_test
