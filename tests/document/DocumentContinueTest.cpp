// A scene's continue from an event, posted from any thread, reaches the
// canvas document's views on the user-interface thread.

#include "document/CanvasHints.h"
#include "document/DocumentTestSupport.h"
#include "document/TimelineDoc.h"
#include "platform/messaging/Messaging.h"
#include "scene/graph/SceneGraph.h"

#include <thread>

namespace orvia::test {
namespace {

class DocumentContinueTest : public CanvasDocumentTest
{
};

TEST_F(DocumentContinueTest, AContinueReachesTheViewsOnTheUserInterfaceThread)
{
    m_view.updates.clear();
    std::thread player([this] { m_doc->PostContinue(*m_scene, 2); });
    player.join();
    EXPECT_TRUE(m_view.updates.empty()) << "posted, not delivered on the posting thread";
    ASSERT_TRUE(WaitPumping([this] { return !m_view.updates.empty(); }, 2000));
    ASSERT_EQ(m_view.updates.size(), 1u);
    EXPECT_EQ(m_view.updates[0].hint, hint::Pack(hint::kSceneContinued, 2));
    EXPECT_EQ(m_view.updates[0].object, m_scene.get());

    // A scene the document no longer shows is not announced.
    CSceneGraph gone(false);
    m_view.updates.clear();
    m_doc->PostContinue(gone, 1);
    m_doc->PostContinue(*m_scene, 0);
    ASSERT_TRUE(WaitPumping([this] { return !m_view.updates.empty(); }, 2000));
    ASSERT_EQ(m_view.updates.size(), 1u);
    EXPECT_EQ(m_view.updates[0].object, m_scene.get());
}

} // namespace
} // namespace orvia::test
