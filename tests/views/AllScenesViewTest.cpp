// The "Scene Tree" window on a canvas document (offscreen): the two groups
// and their scenes, Delete (the canvas keeps its last scene; with two the
// other is shown), Up and Down wrapping in a group, the persistent image
// updated on its item, and the hints that rebuild or empty the tree.

#include "views/scenes/AllScenesFrame.h"
#include "views/scenes/AllScenesView.h"

#include "document/CanvasHints.h"
#include "document/CurrentTime.h"
#include "document/TimelineDoc.h"
#include "document/message/MessageFrameDefaults.h"
#include "document/transformevents/TransformEventsFactory.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "views/CanvasOutputs.h"

#include "support/WidgetApplication.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace all_scenes_view_test {

using orvia::CPlayItem;
using orvia::scenes::CAllScenesFrame;
using orvia::scenes::CAllScenesView;

const CS kAllScenesCanvas(320, 180, 1, 1, 0, 0, 30.0f);

class AllScenesWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        m_document = std::make_unique<CTimelineDoc>(std::make_unique<orvia::CFrameBufferMgr>());
        m_document->OnNewDocument();
        m_document->GetFrameBufferMgr()->StartFrameBuffers();
        m_outputs = std::make_unique<orvia::CCanvasOutputs>(*m_document->GetFrameBufferMgr(), kAllScenesCanvas);
        m_outputs->Bind(nullptr);
        m_buffer = m_outputs->CurrentFrameBuffer();
        ASSERT_NE(m_buffer, nullptr);
        ASSERT_NE(m_buffer->GetScene(), nullptr);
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
    void Open()
    {
        m_frame = std::make_unique<CAllScenesFrame>(*m_document);
        m_frame->resize(240, 300);
        m_frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame.get()));
        m_frame->OnInitialUpdate();
    }
    CAllScenesView& View() { return m_frame->View(); }
    QTreeWidgetItem* Canvas() { return View().CanvasGroup(); }
    void Key(int key) { QTest::keyClick(&View(), static_cast<Qt::Key>(key)); }

    CTransformEventsFactory m_factory;
    orvia::ScopedService<orvia::ITransformEventsFactory> m_factoryService{&m_factory};
    CCurrentTime m_time;
    orvia::ScopedService<CCurrentTime> m_timeService{&m_time};
    orvia::MessageFrameDefaults m_messageFrame;
    orvia::ScopedService<orvia::IMessageFrame> m_frameService{&m_messageFrame};
    std::unique_ptr<CTimelineDoc> m_document;
    std::unique_ptr<orvia::CCanvasOutputs> m_outputs;
    orvia::CFrameBuffer* m_buffer = nullptr;
    std::unique_ptr<CAllScenesFrame> m_frame;
};

TEST_F(AllScenesWindow, TheGroupsHoldTheBuffersScenes)
{
    Open();
    ASSERT_EQ(View().topLevelItemCount(), 2);
    EXPECT_EQ(View().topLevelItem(0)->text(0), QStringLiteral("Canvas"));
    EXPECT_EQ(View().topLevelItem(1)->text(0), QStringLiteral("Output"));
    ASSERT_EQ(Canvas()->childCount(), 1);
    EXPECT_EQ(View().GetSelectedScene()->GetScene(), m_buffer->GetScene());
    EXPECT_TRUE(Canvas()->font(0).bold()) << "the canvas side is selected";
    EXPECT_TRUE(Canvas()->child(0)->font(0).bold()) << "the active scene";
    EXPECT_EQ(View().FindItemByName(QStringLiteral("Output")), View().OutputGroup());
    EXPECT_EQ(View().FindItemByName(Canvas()->child(0)->text(0)), Canvas()->child(0));
    EXPECT_EQ(View().FindItemByName(QStringLiteral("Nothing")), nullptr);
}

TEST_F(AllScenesWindow, DeleteKeepsTheLastCanvasSceneAndWithTwoShowsTheOther)
{
    Open();
    Key(Qt::Key_Delete);
    EXPECT_EQ(Canvas()->childCount(), 1) << "the canvas keeps one scene";

    CSceneGraph* second = m_buffer->AppendScene();
    ASSERT_NE(second, nullptr);
    m_document->UpdateAllViews(nullptr, orvia::hint::kOutputSwitching, nullptr);
    ASSERT_EQ(Canvas()->childCount(), 2);
    CSceneGraph* first = CAllScenesView::SceneOf(Canvas()->child(0))->GetScene();
    CSceneGraph* other = CAllScenesView::SceneOf(Canvas()->child(1))->GetScene();
    View().setCurrentItem(Canvas()->child(0));
    ASSERT_EQ(m_document->GetCurrentScene(), first);
    Key(Qt::Key_Delete);
    ASSERT_EQ(Canvas()->childCount(), 1);
    EXPECT_EQ(CAllScenesView::SceneOf(Canvas()->child(0))->GetScene(), other);
    EXPECT_EQ(m_document->GetCurrentScene(), other) << "the document shows the other one";
    EXPECT_EQ(View().GetSelectedScene()->GetScene(), other);
}

TEST_F(AllScenesWindow, UpAndDownWrapInTheGroup)
{
    ASSERT_NE(m_buffer->AppendScene(), nullptr);
    ASSERT_NE(m_buffer->AppendScene(), nullptr);
    Open();
    ASSERT_EQ(Canvas()->childCount(), 3);
    View().setCurrentItem(Canvas()->child(2));
    Key(Qt::Key_Down);
    EXPECT_EQ(View().currentItem(), Canvas()->child(0)) << "down on the last: the first";
    EXPECT_EQ(m_document->GetCurrentScene(), CAllScenesView::SceneOf(Canvas()->child(0))->GetScene());
    Key(Qt::Key_Up);
    EXPECT_EQ(View().currentItem(), Canvas()->child(2)) << "up on the first: the last";
    Key(Qt::Key_Up);
    EXPECT_EQ(View().currentItem(), Canvas()->child(1));
    EXPECT_EQ(m_document->GetCurrentScene(), CAllScenesView::SceneOf(Canvas()->child(1))->GetScene());
}

TEST_F(AllScenesWindow, APersistentSceneShowsTheInfinitySignWithoutARebuild)
{
    Open();
    QTreeWidgetItem* item = Canvas()->child(0);
    CSceneGraph* scene = CAllScenesView::SceneOf(item)->GetScene();
    const bool before = scene->IsPersistent();
    EXPECT_EQ(CAllScenesView::ShowsPersistent(item), before);
    scene->SetPersistent(!before);
    View().RefreshSceneEntry(*scene);
    EXPECT_EQ(Canvas()->child(0), item) << "the same item";
    EXPECT_EQ(CAllScenesView::ShowsPersistent(item), !before);
    EXPECT_FALSE(item->icon(0).isNull());
}

TEST_F(AllScenesWindow, Hint18WithAnyArgumentRebuildsAndHint17EmptiesTheCanvas)
{
    Open();
    ASSERT_NE(m_buffer->AppendScene(), nullptr);
    m_document->UpdateAllViews(nullptr, orvia::hint::Pack(orvia::hint::kUpdatesResumed, 2), nullptr);
    EXPECT_EQ(Canvas()->childCount(), 2);
    m_document->UpdateAllViews(nullptr, orvia::hint::Pack(orvia::hint::kUpdatesSuspended, 1), nullptr);
    EXPECT_EQ(Canvas()->childCount(), 0);
    m_document->UpdateAllViews(nullptr, orvia::hint::kKeysChanged, nullptr);
    EXPECT_EQ(Canvas()->childCount(), 0) << "other codes are ignored";
    m_document->UpdateAllViews(nullptr, orvia::hint::Pack(orvia::hint::kUpdatesResumed, 1), nullptr);
    EXPECT_EQ(Canvas()->childCount(), 2);
}

// The buffer selects one of its scenes in the tree: the caret moves there
// and the document shows that scene, also when the caret was on it before.
TEST_F(AllScenesWindow, TheBufferSelectsItsSceneInTheTree)
{
    ASSERT_NE(m_buffer->AppendScene(), nullptr);
    Open();
    ASSERT_EQ(Canvas()->childCount(), 2);
    View().setCurrentItem(Canvas()->child(0));
    CPlayItem* second = CAllScenesView::SceneOf(Canvas()->child(1));
    ASSERT_NE(second, nullptr);
    ASSERT_NE(m_document->GetCurrentScene(), second->GetScene());
    m_buffer->SelectInSceneTree(second);
    EXPECT_EQ(View().currentItem(), Canvas()->child(1));
    EXPECT_EQ(m_document->GetCurrentScene(), second->GetScene()) << "the document shows it";
    EXPECT_TRUE(Canvas()->child(1)->font(0).bold()) << "the active scene";

    // The caret moved without acting on it: the buffer's choice still shows it.
    CPlayItem* first = CAllScenesView::SceneOf(Canvas()->child(0));
    View().SelectScene(first);
    ASSERT_EQ(m_document->GetCurrentScene(), second->GetScene());
    EXPECT_TRUE(View().ChooseScene(*first));
    EXPECT_EQ(m_document->GetCurrentScene(), first->GetScene());

}

} // namespace all_scenes_view_test
