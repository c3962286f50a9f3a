// The "Scene Graph" tree on a canvas document (offscreen): item order,
// lock and playout images, children a template hides, the references the
// items hold through a suspend and resume, cameras kept visible, the hints
// that only repaint, removed nodes after one without an item; then the
// edits: Ctrl and Shift selection with their macro lines, visibility of a
// selection in one undo step, drops into a group or onto a priority, the
// rules that refuse a drop, renaming, and the printout's pages.

#include "views/scenes/SceneFrame.h"
#include "views/scenes/SceneItemImages.h"
#include "views/scenes/ScenePrintout.h"
#include "views/scenes/SceneView.h"

#include "document/CanvasHints.h"
#include "document/CurrentTime.h"
#include "document/TimelineDoc.h"
#include "document/message/MessageFrameDefaults.h"
#include "document/transformevents/TransformEventsFactory.h"
#include "document/undo/UndoList.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/node/NodeList.h"
#include "scene/ports/MacroRecording.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "views/CanvasOutputs.h"

#include "support/WidgetApplication.h"
#include "support/scene/SceneTestSupport.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace scene_view_test {

using orvia::scenes::CSceneFrame;
using orvia::scenes::CSceneItemImages;
using orvia::scenes::CScenePrintout;
using orvia::scenes::CSceneView;

const CS kSceneViewCanvas(320, 180, 1, 1, 0, 0, 30.0f);

class PlayoutFrame : public orvia::MessageFrameDefaults
{
public:
    bool IsPlayoutMode() const override { return playout; }
    bool playout = false;
};

class LineRecorder : public orvia::IMacroRecorder
{
public:
    bool IsRecording() const override { return true; }
    void RecordLine(const QString& line) override { lines.push_back(line); }
    bool Has(const QString& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    std::vector<QString> lines;
};

// A 3D template that keeps its children out of the tree.
class SceneHidingTemplate : public orvia::test::TestPrimitive
{
public:
    SceneHidingTemplate() : TestPrimitive(orvia::ptype::Template3D) {}
    bool ShowsChildrenInTimeline() const override { return false; }
};

class SceneGraphWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        m_document = std::make_unique<CTimelineDoc>(std::make_unique<orvia::CFrameBufferMgr>());
        m_document->OnNewDocument();
        m_document->GetFrameBufferMgr()->StartFrameBuffers();
        m_outputs = std::make_unique<orvia::CCanvasOutputs>(*m_document->GetFrameBufferMgr(), kSceneViewCanvas);
        m_outputs->Bind(nullptr);
        m_scene = m_outputs->CurrentFrameBuffer()->GetScene();
        ASSERT_NE(m_scene, nullptr);
        m_documentService = std::make_unique<orvia::ScopedService<CTimelineDoc>>(m_document.get());
    }
    void TearDown() override
    {
        m_frame.reset();
        m_documentService.reset();
        if (m_outputs)
            m_outputs->Unbind();
        m_outputs.reset();
        if (m_document) {
            m_document->OnCloseDocument();
            m_document->GetFrameBufferMgr()->DeleteAll();
        }
        m_document.reset();
    }
    CNode* Link(CNode* node, CNode* parent = nullptr)
    {
        node->AddRef();
        EXPECT_GE(m_scene->AddLink(node, parent, -1, true), 0);
        node->Release();
        return node;
    }
    CNode* AddNode(const char* name, CNode* parent = nullptr, int32_t type = 0)
    {
        return Link(orvia::test::MakeNode(type, QString::fromLatin1(name), m_scene), parent);
    }
    CNode* AddCamera(const char* name)
    {
        auto* camera = new orvia::test::TestPrimitive(0);
        camera->SetMask(orvia::ptype::kMaskCamera);
        CNode* node = Link(new CNode(camera, m_scene, true));
        node->SetName(QString::fromLatin1(name));
        return node;
    }
    void Open()
    {
        m_frame = std::make_unique<CSceneFrame>(*m_document);
        m_frame->resize(300, 400);
        m_frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame.get()));
        m_frame->OnInitialUpdate();
    }
    CSceneView& View() { return m_frame->View(); }
    QStringList TopTexts()
    {
        QStringList texts;
        for (int at = 0; at < View().topLevelItemCount(); ++at)
            texts << View().topLevelItem(at)->text(0);
        return texts;
    }
    void Hint(uint32_t hint, void* object) { m_document->UpdateAllViews(nullptr, hint, object); }
    void Click(CNode* node, Qt::KeyboardModifiers keys = {})
    {
        QTreeWidgetItem* item = View().FindItem(node);
        ASSERT_NE(item, nullptr);
        View().scrollToItem(item);
        QTest::mouseClick(View().viewport(), Qt::LeftButton, keys, View().visualItemRect(item).center());
    }
    int Undoable() { return m_document->GetUndoList().UndoableCount(); }

    CTransformEventsFactory m_factory;
    orvia::ScopedService<orvia::ITransformEventsFactory> m_factoryService{&m_factory};
    CCurrentTime m_time;
    orvia::ScopedService<CCurrentTime> m_timeService{&m_time};
    PlayoutFrame m_messageFrame;
    orvia::ScopedService<orvia::IMessageFrame> m_frameService{&m_messageFrame};
    LineRecorder m_recorder;
    orvia::ScopedService<orvia::IMacroRecorder> m_recorderService{&m_recorder};
    std::unique_ptr<CTimelineDoc> m_document;
    std::unique_ptr<orvia::ScopedService<CTimelineDoc>> m_documentService;
    std::unique_ptr<orvia::CCanvasOutputs> m_outputs;
    CSceneGraph* m_scene = nullptr;
    std::unique_ptr<CSceneFrame> m_frame;
};

// ---- items ----

TEST_F(SceneGraphWindow, TopLevelNodesListHighestIdFirstWithChildrenUnderTheirParent)
{
    CNode* one = AddNode("1");
    AddNode("2");
    AddNode("3");
    CNode* child = AddNode("1.1", one);
    Open();
    EXPECT_EQ(TopTexts(), (QStringList{"3", "2", "1"}));
    ASSERT_NE(View().FindItem(child), nullptr);
    EXPECT_EQ(View().FindItem(child)->parent(), View().FindItem(one));
    EXPECT_TRUE(View().FindItem(one)->font(0).bold());

    CNode* four = AddNode("4");
    Hint(orvia::hint::kStructureChanged, four);
    EXPECT_EQ(TopTexts(), (QStringList{"4", "3", "2", "1"})) << "a node added later takes its place by id";
}

TEST_F(SceneGraphWindow, LockLevelAndPlayoutFlagPickTheImage)
{
    CNode* node = AddNode("Logo");
    EXPECT_EQ(node->GetEditLevel(), 3) << "a new node is red-locked";
    node->SetEditLevel(0);
    Open();
    EXPECT_EQ(CSceneView::ImageIndexOf(View().FindItem(node)), CSceneItemImages::kNoImage)
        << "lock 0 without the flag: no image";
    EXPECT_TRUE(CSceneItemImages::Icon(CSceneItemImages::IndexOf(0)).isNull());

    struct Case
    {
        int32_t lock;
        bool playout;
        int index;
    };
    const Case cases[] = {{1, false, 0}, {2, false, 1}, {3, false, 2}, {0, true, 3}, {2, true, 5}, {3, true, 6}};
    for (const Case& c : cases) {
        node->SetEditLevel(c.lock);
        node->SetSecondStoredFlag(c.playout);
        View().RefreshItemImages(true);
        EXPECT_EQ(CSceneView::ImageIndexOf(View().FindItem(node)), c.index) << c.lock << " " << c.playout;
        EXPECT_FALSE(CSceneItemImages::Icon(c.index).isNull()) << "image " << c.index << " is built in";
    }
}

TEST_F(SceneGraphWindow, PlayoutModeListsOnlyNodesWithThePlayoutFlag)
{
    CNode* flagged = AddNode("Flagged");
    flagged->SetSecondStoredFlag(true);
    CNode* plain = AddNode("Plain");
    m_messageFrame.playout = true;
    Open();
    EXPECT_NE(View().FindItem(flagged), nullptr);
    EXPECT_EQ(View().FindItem(plain), nullptr);
    m_messageFrame.playout = false;
    View().RebuildTree();
    EXPECT_NE(View().FindItem(plain), nullptr) << "the mode switch rebuilds the tree";
}

TEST_F(SceneGraphWindow, ANodeUnderATemplateThatHidesItsChildrenHasNoItem)
{
    CNode* holder = Link(new CNode(new SceneHidingTemplate(), m_scene, true));
    CNode* glyph = AddNode("Glyph", holder);
    Open();
    EXPECT_NE(View().FindItem(holder), nullptr);
    EXPECT_EQ(View().FindItem(glyph), nullptr);
    Hint(orvia::hint::kStructureChanged, glyph);
    EXPECT_EQ(View().FindItem(glyph), nullptr) << "added later: still none";
}

TEST_F(SceneGraphWindow, SuspendAndResumeLeaveTheSameItemsEachHoldingOneReference)
{
    CNode* a = AddNode("A");
    CNode* b = AddNode("B");
    CNode* child = AddNode("Child", a);
    const int32_t before[] = {a->GetRefCount(), b->GetRefCount(), child->GetRefCount()};
    Open();
    EXPECT_EQ(a->GetRefCount(), before[0] + 1) << "one reference per item";
    EXPECT_EQ(child->GetRefCount(), before[2] + 1);

    Hint(orvia::hint::Pack(orvia::hint::kUpdatesSuspended, 1), nullptr);
    EXPECT_EQ(View().ItemCount(), 0);
    EXPECT_EQ(a->GetRefCount(), before[0]) << "each deleted item gives its reference back";
    Hint(orvia::hint::Pack(orvia::hint::kUpdatesResumed, 1), nullptr);
    EXPECT_EQ(TopTexts(), (QStringList{"B", "A"}));
    EXPECT_EQ(View().ItemCount(), 3);
    EXPECT_EQ(a->GetRefCount(), before[0] + 1);
    EXPECT_EQ(b->GetRefCount(), before[1] + 1);
    EXPECT_EQ(child->GetRefCount(), before[2] + 1);

    Hint(orvia::hint::Pack(orvia::hint::kUpdatesSuspended, 1), nullptr);
    Hint(orvia::hint::Pack(orvia::hint::kUpdatesResumed, 2), nullptr);
    EXPECT_EQ(View().ItemCount(), 0) << "hint 18 with another high word lists nothing";
}

TEST_F(SceneGraphWindow, ACameraAlwaysShowsACheckedBox)
{
    CNode* camera = AddCamera("Camera");
    camera->GetPrimitive()->SetVisible(false, 0);
    ASSERT_FALSE(camera->GetPrimitive()->IsVisible());
    Open();
    QTreeWidgetItem* item = View().FindItem(camera);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->checkState(0), Qt::Checked);
    EXPECT_TRUE(camera->GetPrimitive()->IsVisible()) << "building the item shows the camera";
    EXPECT_FALSE(item->flags() & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(item->flags() & Qt::ItemIsEditable) << "a camera is not renamed";
}

TEST_F(SceneGraphWindow, CodeZeroAndCodesAboveTheKnownOnesOnlyRepaint)
{
    CNode* a = AddNode("A");
    AddNode("B");
    Open();
    for (uint32_t code : {0u, 6u, 24u, 100u, 1615u, 1616u}) {
        Hint(orvia::hint::Pack(code, 1), a);
        EXPECT_EQ(TopTexts(), (QStringList{"B", "A"})) << code;
        EXPECT_EQ(View().ItemCount(), 2) << code;
    }
}

// A glyph of a hiding template has no item: the nodes after it in the
// list still leave, their references given back.
TEST_F(SceneGraphWindow, RemovedNodesAfterOneWithoutAnItemStillLeave)
{
    CNode* holder = Link(new CNode(new SceneHidingTemplate(), m_scene, true));
    CNode* glyph = AddNode("Glyph", holder);
    CNode* b = AddNode("B");
    CNode* c = AddNode("C");
    Open();
    const int32_t heldB = b->GetRefCount();
    CNodeList list;
    list.Nodes() = {glyph, b, c};
    Hint(orvia::hint::Pack(orvia::hint::kNodesLeft, 1), &list);
    EXPECT_EQ(View().FindItem(b), nullptr);
    EXPECT_EQ(View().FindItem(c), nullptr);
    EXPECT_EQ(b->GetRefCount(), heldB - 1);
    EXPECT_NE(View().FindItem(holder), nullptr);
    Hint(orvia::hint::kNodesLeft, holder);
    EXPECT_EQ(View().ItemCount(), 0) << "high word 0: one node";
}

// ---- edits ----

TEST_F(SceneGraphWindow, CtrlClickAddsTheNodeAndRecordsItsSelectLine)
{
    CNode* a = AddNode("A");
    CNode* b = AddNode("B");
    Open();
    Click(a);
    EXPECT_TRUE(m_recorder.Has(QStringLiteral("ActiveCanvas.Scene.Select \"A\"\r\n")));
    EXPECT_EQ(m_document->GetSelectedNode(), a);
    Click(b, Qt::ControlModifier);
    EXPECT_TRUE(m_recorder.Has(QStringLiteral("ActiveCanvas.Scene.Select \"B\", scCtrl\r\n")));
    EXPECT_TRUE(m_document->IsTimelineNode(a));
    EXPECT_TRUE(m_document->IsTimelineNode(b));
    EXPECT_TRUE(View().FindItem(a)->isSelected());
    EXPECT_TRUE(View().FindItem(b)->isSelected());
    Click(a);
    EXPECT_FALSE(m_document->IsTimelineNode(b)) << "a plain click selects one again";
}

TEST_F(SceneGraphWindow, ShiftClickTakesTheRangeInTreeOrderWithCollapsedChildren)
{
    CNode* a = AddNode("A");
    CNode* group = AddNode("Group");
    CNode* inner = AddNode("Inner", group);
    CNode* c = AddNode("C");
    CNode* outside = AddNode("Outside");
    Open();
    View().FindItem(group)->setExpanded(false);
    // Tree order: Outside, C, Group (Inner), A.
    Click(c);
    Click(a, Qt::ShiftModifier);
    EXPECT_TRUE(m_recorder.Has(QStringLiteral("ActiveCanvas.Scene.Select \"A\", scShift\r\n")));
    for (CNode* node : {c, group, inner, a})
        EXPECT_TRUE(m_document->IsTimelineNode(node)) << node->GetName();
    EXPECT_FALSE(m_document->IsTimelineNode(outside));
}

TEST_F(SceneGraphWindow, UntickingOneOfASelectionHidesAllInOneUndoStep)
{
    CNode* group = AddNode("Group");
    CNode* first = AddNode("First", group);
    CNode* second = AddNode("Second", group);
    CNode* third = AddNode("Third");
    Open();
    m_document->SelectNodes({first, third, second});
    m_document->SetCurrentNode(first);
    const int before = Undoable();
    View().FindItem(first)->setCheckState(0, Qt::Unchecked);
    EXPECT_TRUE(m_recorder.Has(QStringLiteral("ActiveCanvas.Scene(\"First\").Visible = False\r\n")));
    for (CNode* node : {first, second, third}) {
        EXPECT_FALSE(node->GetPrimitive()->IsVisible()) << node->GetName();
        EXPECT_EQ(View().FindItem(node)->checkState(0), Qt::Unchecked) << node->GetName();
    }
    EXPECT_EQ(View().FindItem(group)->checkState(0), Qt::Unchecked) << "no child shows";
    EXPECT_EQ(Undoable(), before + 1);

    m_document->SelectNodes({second});
    View().FindItem(second)->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(second->GetPrimitive()->IsVisible());
    EXPECT_EQ(View().FindItem(group)->checkState(0), Qt::Checked) << "the parent is checked while a child shows";

    ASSERT_TRUE(m_document->GetUndoList().UndoStep());
    ASSERT_TRUE(m_document->GetUndoList().UndoStep());
    for (CNode* node : {first, second, third}) {
        EXPECT_TRUE(node->GetPrimitive()->IsVisible()) << node->GetName();
        EXPECT_EQ(View().FindItem(node)->checkState(0), Qt::Checked) << node->GetName();
    }
}

TEST_F(SceneGraphWindow, TopLevelOntoTopLevelSwapsPriorityWithoutAnUndoStep)
{
    CNode* a = AddNode("A");
    CNode* b = AddNode("B");
    AddNode("C");
    Open();
    ASSERT_EQ(TopTexts(), (QStringList{"C", "B", "A"}));
    const int before = Undoable();
    EXPECT_TRUE(View().DropItem(View().FindItem(a), View().FindItem(b)));
    EXPECT_TRUE(m_recorder.Has(QStringLiteral("ActiveCanvas.Scene.SwapPriority \"A\",\"B\"")))
        << "recorded without a line break";
    EXPECT_EQ(TopTexts(), (QStringList{"C", "A", "B"}));
    EXPECT_EQ(Undoable(), before);
}

TEST_F(SceneGraphWindow, OntoAGroupsChildMovesIntoTheGroupWithOneUndoStep)
{
    CNode* group = AddNode("Group");
    CNode* member = AddNode("Member", group);
    AddNode("Other", group);
    CNode* loose = AddNode("Loose");
    Open();
    const int before = Undoable();
    EXPECT_TRUE(View().DropItem(View().FindItem(loose), View().FindItem(member)));
    EXPECT_EQ(loose->GetParent(), group);
    ASSERT_NE(View().FindItem(loose), nullptr);
    EXPECT_EQ(View().FindItem(loose)->parent(), View().FindItem(group));
    EXPECT_EQ(Undoable(), before + 1);
    ASSERT_TRUE(m_document->GetUndoList().UndoStep());
    EXPECT_EQ(loose->GetParent(), nullptr);
}

TEST_F(SceneGraphWindow, DropsThatBreakTheRulesChangeNothing)
{
    CNode* group = AddNode("Group");
    CNode* member = AddNode("Member", group);
    CNode* camera = AddCamera("Camera");
    CNode* a = AddNode("A");
    Open();
    const QStringList order = TopTexts();
    EXPECT_FALSE(View().DropItem(View().FindItem(group), View().FindItem(member))) << "a group onto its child";
    EXPECT_FALSE(View().DropItem(View().FindItem(camera), View().FindItem(a))) << "a camera is not dragged";
    EXPECT_FALSE(View().DropItem(View().FindItem(a), View().FindItem(a)));
    EXPECT_FALSE(View().DropItem(nullptr, View().FindItem(a)));
    EXPECT_FALSE(View().DropNode(nullptr, a));
    EXPECT_EQ(TopTexts(), order);
    EXPECT_EQ(member->GetParent(), group);
    EXPECT_TRUE(m_recorder.lines.empty());
}

TEST_F(SceneGraphWindow, ADropOnACameraGoesToTheItemAboveIt)
{
    CNode* a = AddNode("A");
    CNode* b = AddNode("B");
    AddCamera("Camera");
    CNode* top = AddNode("Top");
    Open();
    ASSERT_EQ(TopTexts(), (QStringList{"Top", "Camera", "B", "A"}));
    CNode* camera = CSceneView::NodeOf(View().topLevelItem(1));
    EXPECT_TRUE(View().DropItem(View().FindItem(a), View().FindItem(camera)));
    EXPECT_TRUE(m_recorder.Has(QStringLiteral("ActiveCanvas.Scene.SwapPriority \"A\",\"Top\"")));
    (void)b;
    (void)top;
}

TEST_F(SceneGraphWindow, ARenameTakesTheTextAndAnEmptyOneKeepsTheName)
{
    CNode* logo = AddNode("Logo");
    Open();
    QTreeWidgetItem* item = View().FindItem(logo);
    ASSERT_TRUE(item->flags() & Qt::ItemIsEditable);
    item->setText(0, QString());
    EXPECT_EQ(logo->GetNodeName(), QStringLiteral("Logo"));
    EXPECT_EQ(item->text(0), QStringLiteral("Logo"));
    item->setText(0, QString(200, QLatin1Char('x')));
    EXPECT_EQ(logo->GetNodeName().size(), CSceneView::kLabelLimit) << "at most 128 characters";
    EXPECT_TRUE(m_recorder.lines.empty()) << "a rename records no line";
}

// ---- printing ----

TEST(ScenePrintoutPages, PagesHeaderAndFooter)
{
    EXPECT_EQ(CScenePrintout::LastPage(100, 40), 3);
    EXPECT_EQ(CScenePrintout::LastPage(80, 40), 2);
    EXPECT_EQ(CScenePrintout::LastPage(1, 40), 1);
    EXPECT_EQ(CScenePrintout::LastPage(0, 40), 1);
    EXPECT_EQ(CScenePrintout::LinesPerPage(48 * 20, 20), 40) << "eight lines kept free";
    EXPECT_EQ(CScenePrintout::LinesPerPage(100, 20), 1);
    EXPECT_EQ(CScenePrintout::HeaderText(QStringLiteral("News")), QStringLiteral("News Scene Graph"));
    EXPECT_EQ(CScenePrintout::FooterText(1, 3), QStringLiteral("Page 1 of 3"));
}

TEST_F(SceneGraphWindow, PrintingTheTreeFillsThePagesItNeeds)
{
    for (int n = 0; n < 100; ++n)
        AddNode(QString::number(n).toLatin1().constData());
    Open();
    QTemporaryDir folder;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath(QStringLiteral("scene.pdf")));
    const int itemHeight = View().visualItemRect(View().topLevelItem(0)).height();
    const int pages = View().Print(printer);
    const double ratio = printer.resolution() / static_cast<double>(View().logicalDpiY());
    const int pageHeight =
        static_cast<int>(printer.pageLayout().paintRectPixels(printer.resolution()).height() / ratio);
    EXPECT_EQ(pages, CScenePrintout::LastPage(100, CScenePrintout::LinesPerPage(pageHeight, itemHeight)));
    EXPECT_GE(pages, 2);
    EXPECT_GT(QFileInfo(printer.outputFileName()).size(), 0);
    EXPECT_EQ(View().ItemCount(), 100) << "the tree is as it was";
}

} // namespace scene_view_test

namespace scene_view_test {

// The mouse drag as the operator makes it: press, move past the drag
// distance, release over the target.
TEST_F(SceneGraphWindow, AMouseDragOntoAGroupsMemberJoinsTheGroup)
{
    CNode* group = AddNode("Group");
    CNode* member = AddNode("Member", group);
    CNode* loose = AddNode("Loose");
    Open();
    View().FindItem(group)->setExpanded(true);
    QWidget* port = View().viewport();
    const QPoint start = View().visualItemRect(View().FindItem(loose)).center();
    const QPoint end = View().visualItemRect(View().FindItem(member)).center();
    QTest::mousePress(port, Qt::LeftButton, {}, start);
    for (const QPoint& at : {start + QPoint(0, 4), end}) {
        QMouseEvent move(QEvent::MouseMove, at, port->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(port, &move);
    }
    EXPECT_TRUE(View().IsDragging());
    // The pointer carries the drag image.
    EXPECT_EQ(View().cursor().shape(), Qt::BitmapCursor);
    EXPECT_FALSE(View().cursor().pixmap().isNull());
    QTest::mouseRelease(port, Qt::LeftButton, {}, end);
    EXPECT_FALSE(View().IsDragging());
    EXPECT_NE(View().cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(loose->GetParent(), group);
}

} // namespace scene_view_test

namespace scene_view_test {

// Takes the place of the canvas view: notes the right presses it gets.
class PressRecorder : public QWidget, public orvia::IDocumentView
{
public:
    void OnUpdate(orvia::IDocumentView*, uint32_t, void*) override {}
    bool IsCanvasView() const override { return true; }
    std::vector<QPoint> presses;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::RightButton)
            presses.push_back(event->position().toPoint());
    }
};

TEST_F(SceneGraphWindow, TheContextMenuIsTheCanvasViewsRightPressOnTheSelection)
{
    CNode* logo = AddNode("Logo");
    Open();
    PressRecorder canvas;
    canvas.resize(200, 100);
    m_document->AddView(&canvas);
    QContextMenuEvent keyboard(QContextMenuEvent::Keyboard, QPoint(5, 5), View().viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(View().viewport(), &keyboard);
    EXPECT_TRUE(canvas.presses.empty()) << "nothing selected: no menu";

    Click(logo);
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(5, 5), View().viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(View().viewport(), &request);
    ASSERT_EQ(canvas.presses.size(), 1u);
    const QPoint centre = View().viewport()->mapToGlobal(View().viewport()->rect().center());
    EXPECT_EQ(canvas.mapToGlobal(canvas.presses.front()), centre) << "a keyboard request opens at the centre";
    m_document->RemoveView(&canvas);
}

TEST_F(SceneGraphWindow, CollapsingAGroupByTheMouseSelectsIt)
{
    CNode* group = AddNode("Group");
    AddNode("Member", group);
    AddNode("Other");
    Open();
    QTreeWidgetItem* item = View().FindItem(group);
    item->setExpanded(true);
    EXPECT_EQ(m_document->GetSelectedNode(), nullptr) << "the view's own changes select nothing";
    View().scrollToItem(item);
    const QRect row = View().visualItemRect(item);
    // The expander sits left of the item's text, one indentation step wide.
    QTest::mouseClick(View().viewport(), Qt::LeftButton, {}, QPoint(row.left() - View().indentation() / 2, row.center().y()));
    EXPECT_FALSE(item->isExpanded());
    EXPECT_EQ(m_document->GetSelectedNode(), group);
}

} // namespace scene_view_test
