// Saved start frames and what a transform activation that the user sees
// does beside activating: the document's views are told, the nodes' saved
// start frames come back, and the canvas view's transport follows.

#include "support/scene/FakeSceneDocument.h"
#include "support/scene/FakeSceneOutput.h"
#include "support/scene/SceneTestSupport.h"

#include "platform/threads/UiThread.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/CanvasViewRoles.h"
#include "scene/ports/SceneDocument.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

namespace ptype = orvia::ptype;

class Transport : public orvia::ITransportView
{
public:
    void UpdateTransportState() override { ++updates; }
    int updates = 0;
};

// An output and a document with a canvas view: the scene finds the view
// through the owner role, which the shared fakes leave out.
class ViewOutput : public orvia::test::FakeSceneOutput, public orvia::ICanvasViewOwner
{
public:
    orvia::ITransportView* GetCanvasTransportView() override { return &view; }
    Transport view;
};

class ViewDocument : public orvia::test::FakeSceneDocument, public orvia::ICanvasViewOwner
{
public:
    orvia::ITransportView* GetCanvasTransportView() override { return &view; }
    Transport view;
};

class StartFrames : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // Transform activations refresh views only on the user-interface thread.
        ASSERT_TRUE(orvia::UiThread::Initialize());
        m_scene = std::make_unique<CSceneGraph>(false, &m_document);
        m_events.Last()->lists[QStringLiteral("Effect In")];
        m_document.currentScene = m_scene.get();
        m_parent = orvia::test::MakeNode(ptype::Image2D, QStringLiteral("parent"), m_scene.get());
        ASSERT_GE(m_scene->AddLink(m_parent, nullptr, -1, true), 0);
        m_child = orvia::test::MakeNode(ptype::Image2D, QStringLiteral("child"), m_scene.get());
        ASSERT_GE(m_scene->AddLink(m_child, m_parent, -1, true), 0);
        m_parent->SetStartFrame(10, false);
        m_child->SetStartFrame(12, false);
    }
    void TearDown() override
    {
        m_scene->SetDefaultFrameBuffer(nullptr);
        m_scene.reset();
        SceneTest::TearDown();
    }
    // Saves the start frames and moves the nodes away from them.
    void SaveAndMove()
    {
        ASSERT_TRUE(m_scene->SaveNodeStartFrames());
        m_parent->SetStartFrame(40, true);
        // The child keeps its distance from its parent.
        ASSERT_EQ(m_child->GetStartFrame(), 42);
    }

    orvia::test::ListTransformEventsScope m_events;
    ViewDocument m_document;
    std::unique_ptr<CSceneGraph> m_scene;
    CNode* m_parent = nullptr;
    CNode* m_child = nullptr;
};

TEST_F(StartFrames, RestoringBringsEveryNodeBackOnce)
{
    SaveAndMove();
    // A second save keeps the first saved starts.
    EXPECT_TRUE(m_scene->SaveNodeStartFrames());
    EXPECT_TRUE(m_scene->RestoreNodeStartFrames());
    EXPECT_EQ(m_parent->GetStartFrame(), 10);
    EXPECT_EQ(m_child->GetStartFrame(), 12);
    EXPECT_EQ(m_document.Hints(), (std::vector<uint32_t>{3}));

    // Nothing saved any more: a later move stays.
    m_parent->SetStartFrame(30, false);
    EXPECT_TRUE(m_scene->RestoreNodeStartFrames());
    EXPECT_EQ(m_parent->GetStartFrame(), 30);

    CSceneGraph empty(false);
    EXPECT_TRUE(empty.SaveNodeStartFrames());
    EXPECT_TRUE(empty.RestoreNodeStartFrames());
}

TEST_F(StartFrames, AVisibleActivationRestoresStartsAndUpdatesTheTransport)
{
    ViewOutput output;
    m_scene->SetDefaultFrameBuffer(&output);
    SaveAndMove();
    EXPECT_TRUE(m_scene->ActivateTransform(QStringLiteral("Effect In"), CSceneGraph::kRefreshViews));
    EXPECT_EQ(m_scene->GetActiveTransformName(), QStringLiteral("Effect In"));
    EXPECT_EQ(m_document.Hints(), (std::vector<uint32_t>{22, 3}));
    EXPECT_EQ(m_parent->GetStartFrame(), 10);
    EXPECT_EQ(m_child->GetStartFrame(), 12);
    // The view of the output that shows the scene, not the document's.
    EXPECT_EQ(output.view.updates, 1);
    EXPECT_EQ(m_document.view.updates, 0);

    // Without an output the document's own canvas view follows.
    m_scene->SetDefaultFrameBuffer(nullptr);
    EXPECT_TRUE(m_scene->ActivateTransform(QStringLiteral("Default"), CSceneGraph::kRefreshViews));
    EXPECT_EQ(m_document.view.updates, 1);
}

TEST_F(StartFrames, ActivationsTheUserDoesNotSeeLeaveStartsAndViews)
{
    SaveAndMove();
    // Without the refresh flag.
    EXPECT_TRUE(m_scene->ActivateTransform(QStringLiteral("Effect In"), 0));
    // From a playout thread.
    std::thread playout([this] { m_scene->ActivateTransform(QStringLiteral("Default"), CSceneGraph::kRefreshViews); });
    playout.join();
    EXPECT_EQ(m_scene->GetActiveTransformName(), QStringLiteral("Default"));
    // For a scene the document does not show.
    m_document.currentScene = nullptr;
    EXPECT_TRUE(m_scene->ActivateTransform(QStringLiteral("Effect In"), CSceneGraph::kRefreshViews));

    EXPECT_TRUE(m_document.viewUpdates.empty());
    EXPECT_EQ(m_parent->GetStartFrame(), 40);
    EXPECT_EQ(m_document.view.updates, 0);
}

} // namespace
