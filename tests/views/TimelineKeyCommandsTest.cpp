// The timeline view's key commands on a canvas document (offscreen): the
// arrows at a node's start move none of its keys and never make a start
// negative; Delete on a node's first-frame key asks to delete the node;
// Add Keyframe on a keyed attribute adds no undo step; Copy Timeline on a
// control object copies nothing; Paste is "Paste" and greyed with nothing
// copied; keys copied at a frame and pasted on a node at 100 with the
// current frame at 150 land at 150; the bar menu's state for a picked key;
// the animation state commands go to the canvas view, enabled as it says.

#include "views/timeline/TimelineFrame.h"

#include "document/CanvasHints.h"
#include "document/commands/CommandIds.h"
#include "platform/prompt/PromptCollector.h"
#include "scene/graph/AnimationClipboard.h"
#include "document/CurrentTime.h"
#include "document/TimelineDoc.h"
#include "document/message/MessageFrameDefaults.h"
#include "document/ports/CanvasCommandTarget.h"
#include "document/ports/DocumentView.h"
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
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneDocument.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "views/CanvasOutputs.h"
#include "views/timeline/TimelineBar.h"
#include "views/timeline/TimelineItem.h"
#include "views/timeline/TimelineView.h"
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

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QAction>

namespace timeline_key_commands_test {

using orvia::timeline::CTimelineFrame;
using orvia::timeline::CTimelineItem;
using orvia::timeline::CTimelineView;

const CS kKeysCanvas(320, 180, 1, 1, 0, 0, 30.0f);

class KeysStatusLine : public orvia::MessageFrameDefaults
{
public:
    void ShowStatusText(const QString& text) override { last = text; }
    QString last;
};

// A canvas view that takes the animation state commands: Copy enabled, Paste not.
class KeysCanvasView : public orvia::IDocumentView, public orvia::ICanvasCommandTarget
{
public:
    void OnUpdate(orvia::IDocumentView*, uint32_t, void*) override {}
    bool IsCanvasView() const override { return true; }
    orvia::ICanvasCommandTarget* CanvasCommands() override { return this; }
    bool HandleCommand(uint32_t id) override
    {
        handled.push_back(id);
        return true;
    }
    bool CommandEnabled(uint32_t id, bool& enabled) override
    {
        enabled = id == orvia::cmd::ID_COPY_ANIMATION_STATE;
        return true;
    }
    std::vector<uint32_t> handled;
};

class TimelineKeyCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        m_document = std::make_unique<CTimelineDoc>(std::make_unique<orvia::CFrameBufferMgr>());
        m_document->OnNewDocument();
        m_document->GetFrameBufferMgr()->StartFrameBuffers();
        m_outputs = std::make_unique<orvia::CCanvasOutputs>(*m_document->GetFrameBufferMgr(), kKeysCanvas);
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
    KeysStatusLine m_status;
    orvia::ScopedService<orvia::IMessageFrame> m_statusService{&m_status};
    std::unique_ptr<CTimelineDoc> m_document;
    std::unique_ptr<orvia::CCanvasOutputs> m_outputs;
    CSceneGraph* m_scene = nullptr;
    std::unique_ptr<CTimelineFrame> m_frame;
};


TEST_F(TimelineKeyCommands, ArrowsMoveTheKeysAtTheCurrentFrameButNotFromANodesStart)
{
    CNode* a = AddNode("A", 10, 99);
    Key(a, orvia::attr::XPosition, 10, 1.0);
    Key(a, orvia::attr::XPosition, 30, 2.0);
    m_scene->AddTimelineNode(a);
    Open();
    m_time.SetAnimationLength(nullptr, 10, false, nullptr);
    View().setFocus();
    QTest::keyClick(&View(), Qt::Key_Left);
    EXPECT_TRUE(a->GetKey(orvia::attr::XPosition, 10, nullptr, nullptr, nullptr));
    EXPECT_TRUE(a->GetKey(orvia::attr::XPosition, 30, nullptr, nullptr, nullptr));
    m_time.SetAnimationLength(nullptr, 30, false, nullptr);
    QTest::keyClick(&View(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_TRUE(a->GetKey(orvia::attr::XPosition, 40, nullptr, nullptr, nullptr));
    EXPECT_EQ(m_time.GetCurrentFrame(), 40);
    EXPECT_EQ(m_status.last, QStringLiteral("Keyframes of selected objects moved from %1 to %2")
                                 .arg(m_frame->TimeCode(30), m_frame->TimeCode(40)));
    // Ctrl+Shift+Left moves the timeline 10 frames left, never below 0.
    QTest::keyClick(&View(), Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(a->GetStartFrame(), 0);
    QTest::keyClick(&View(), Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(a->GetStartFrame(), 0);
}

TEST_F(TimelineKeyCommands, DeleteOnTheFirstFrameAsksToDeleteTheNode)
{
    CNode* a = AddNode("A", 0, 99);
    Key(a, orvia::attr::XPosition, 0, 1.0);
    Key(a, orvia::attr::XPosition, 20, 2.0);
    Open();
    CTimelineItem* bar = BarOf(a);
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(View().OnBarPressed(*bar, m_frame->FrameToX(0)));
    orvia::PromptCollector prompts;
    EXPECT_TRUE(View().OnKeyCommand(orvia::cmd::ID_DELETE_KEYFRAMES));
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records()[0].text, QStringLiteral("Delete \"A\"?"));
    // Unattended the answer is No: the node stays.
    EXPECT_TRUE(m_scene->ContainsNode(a));
    EXPECT_EQ(m_document->GetUndoList().Count(), 0);
    // An inner key goes with one undo step.
    ASSERT_TRUE(View().OnBarPressed(*bar, m_frame->FrameToX(20)));
    EXPECT_TRUE(View().OnKeyCommand(orvia::cmd::ID_EDIT_DELETE));
    EXPECT_FALSE(a->GetKey(orvia::attr::XPosition, 20, nullptr, nullptr, nullptr));
    EXPECT_EQ(m_document->GetUndoList().Count(), 1);
}

TEST_F(TimelineKeyCommands, AddKeyframeOnAKeyedAttributeAddsNothing)
{
    CNode* a = AddNode("A", 0, 99);
    Key(a, orvia::attr::XPosition, 0, 1.0);
    Key(a, orvia::attr::XPosition, 20, 2.0);
    Open();
    CTimelineItem* row = BarOf(a, orvia::attr::XPosition);
    ASSERT_NE(row, nullptr);
    View().OnBarPressed(*row, m_frame->FrameToX(50));
    m_time.SetAnimationLength(nullptr, 20, false, nullptr);
    EXPECT_TRUE(View().OnKeyCommand(orvia::cmd::ID_ADD_KEYFRAME));
    EXPECT_EQ(m_document->GetUndoList().Count(), 0);
    m_time.SetAnimationLength(nullptr, 50, false, nullptr);
    EXPECT_TRUE(View().OnKeyCommand(orvia::cmd::ID_ADD_KEYFRAME));
    EXPECT_TRUE(a->GetKey(orvia::attr::XPosition, 50, nullptr, nullptr, nullptr));
    EXPECT_EQ(m_document->GetUndoList().Count(), 1);
}

TEST_F(TimelineKeyCommands, CopiedKeysPasteAtTheCurrentFrameAndThePasteTextFollowsTheClipboard)
{
    CNode* a = AddNode("A", 0, 99);
    CNode* b = AddNode("B", 100, 250);
    Key(a, orvia::attr::XPosition, 0, 1.0);
    Key(a, orvia::attr::XPosition, 20, 2.0);
    Key(a, orvia::attr::YPosition, 20, 3.0);
    Open();
    bool enabled = true;
    QString text;
    ASSERT_TRUE(View().KeyCommandUpdate(orvia::cmd::ID_EDIT_PASTE, enabled, &text));
    EXPECT_FALSE(enabled);
    EXPECT_EQ(text, QStringLiteral("Paste"));
    CTimelineItem* bar = BarOf(a);
    ASSERT_TRUE(View().OnBarPressed(*bar, m_frame->FrameToX(20)));
    EXPECT_TRUE(View().OnKeyCommand(orvia::cmd::ID_EDIT_COPY));
    EXPECT_EQ(m_status.last, QStringLiteral("2 keyframe attributes copied at %1").arg(m_frame->TimeCode(20)));
    ASSERT_TRUE(View().KeyCommandUpdate(orvia::cmd::ID_EDIT_PASTE, enabled, &text));
    EXPECT_TRUE(enabled);
    EXPECT_NE(text, QStringLiteral("Paste"));
    View().OnBarPressed(*BarOf(b), m_frame->FrameToX(120));
    m_time.SetAnimationLength(nullptr, 150, false, nullptr);
    EXPECT_TRUE(View().OnKeyCommand(orvia::cmd::ID_EDIT_PASTE));
    EXPECT_TRUE(b->GetKey(orvia::attr::XPosition, 150, nullptr, nullptr, nullptr));
    EXPECT_TRUE(b->GetKey(orvia::attr::YPosition, 150, nullptr, nullptr, nullptr));
}

// Copy Timeline refuses only the timeline controls' render-pass category
// (32); a 3D template's category (51) shares that bit and copies.
TEST_F(TimelineKeyCommands, CopyTimelineRefusesOnlyTheControlObjectsCategory)
{
    const struct
    {
        int32_t category;
        bool copies;
    } cases[] = {
        {orvia::ptype::kMaskTimelineControl, false},
        {orvia::ptype::kMaskTemplate, true},
        {orvia::ptype::kMaskVisual, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.category);
        // A keyed object of the category (a pause for the controls' own).
        const bool control = row.category == orvia::ptype::kMaskTimelineControl;
        auto* primitive = new orvia::test::TestPrimitive(control ? orvia::ptype::Pause : 0);
        CNode* node = Link(new CNode(primitive, m_scene, true), 0, 99);
        node->SetName(QStringLiteral("Object %1").arg(row.category));
        if (!control) {
            Key(node, orvia::attr::XPosition, 0, 1.0);
            Key(node, orvia::attr::XPosition, 20, 2.0);
        }
        primitive->SetMask(row.category);
        m_scene->FreePendingRecord();
        Open();
        CTimelineItem* bar = BarOf(node);
        ASSERT_NE(bar, nullptr);
        View().OnBarPressed(*bar, m_frame->FrameToX(10));
        EXPECT_TRUE(View().OnKeyCommand(orvia::cmd::ID_COPY_TIMELINE));
        AnimationClipboardEntry entry;
        EXPECT_EQ(m_scene->GetAnimationClipboard(entry), row.copies);
        m_frame.reset();
    }
}

TEST_F(TimelineKeyCommands, TheBarMenuFollowsThePickedKey)
{
    CNode* a = AddNode("A", 0, 99);
    Key(a, orvia::attr::XPosition, 0, 1.0);
    Key(a, orvia::attr::XPosition, 20, 2.0);
    Open();
    CTimelineItem* row = BarOf(a, orvia::attr::XPosition);
    ASSERT_NE(row, nullptr);
    auto state = [&](uint32_t command) {
        std::unique_ptr<QMenu> menu(View().MakeBarMenu(*row));
        for (QAction* item : menu->actions()) {
            if (item->data().toUInt() == command)
                return item->isEnabled();
        }
        return false;
    };
    View().OnBarPressed(*row, m_frame->FrameToX(20));
    EXPECT_TRUE(state(orvia::cmd::ID_MODIFY_KEYFRAME_ATTRIBUTES));
    EXPECT_FALSE(state(orvia::cmd::ID_ADD_KEYFRAME));
    View().OnBarPressed(*row, m_frame->FrameToX(60));
    EXPECT_FALSE(state(orvia::cmd::ID_MODIFY_KEYFRAME_ATTRIBUTES));
    EXPECT_TRUE(state(orvia::cmd::ID_ADD_KEYFRAME));
    EXPECT_FALSE(state(orvia::cmd::ID_DELETE_KEYFRAMES));
    EXPECT_FALSE(state(orvia::cmd::ID_PASTE_MULTIPLE_KEYFRAMES));
}

TEST_F(TimelineKeyCommands, TheAnimationStateCommandsGoToTheCanvasViewAndTakeItsEnabling)
{
    Open();
    CTimelineView& view = m_frame->View();
    using orvia::cmd::ID_COPY_ANIMATION_STATE;
    using orvia::cmd::ID_PASTE_ANIMATION_STATE;
    bool enabled = true;
    ASSERT_TRUE(view.KeyCommandUpdate(ID_COPY_ANIMATION_STATE, enabled, nullptr));
    EXPECT_FALSE(enabled) << "greyed without a canvas view";
    EXPECT_TRUE(view.OnKeyCommand(ID_PASTE_ANIMATION_STATE)) << "taken, with nothing to do";

    KeysCanvasView canvas;
    m_document->AddView(&canvas);
    ASSERT_TRUE(view.KeyCommandUpdate(ID_COPY_ANIMATION_STATE, enabled, nullptr));
    EXPECT_TRUE(enabled);
    ASSERT_TRUE(view.KeyCommandUpdate(ID_PASTE_ANIMATION_STATE, enabled, nullptr));
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(view.OnKeyCommand(ID_COPY_ANIMATION_STATE));
    EXPECT_TRUE(view.OnKeyCommand(ID_PASTE_ANIMATION_STATE));
    EXPECT_EQ(canvas.handled, (std::vector<uint32_t>{ID_COPY_ANIMATION_STATE, ID_PASTE_ANIMATION_STATE}));
    m_document->RemoveView(&canvas);
}

TEST_F(TimelineKeyCommands, TheDeprecatedInterpolationCommandsOnlySaySo)
{
    AddNode("A", 0, 99);
    Open();
    orvia::PromptCollector prompts;
    EXPECT_TRUE(View().OnKeyCommand(orvia::cmd::ID_INTERPOLATION_SPLINE));
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records()[0].text, QStringLiteral("OnChangeInterpolation has been deprecated"));
}

} // namespace timeline_key_commands_test
