// A scene's rename, priority change and persistent-flag change off air file
// its item again in the canvas scene manager: the order follows the new
// values, the other items (unsaved ones too) stay, and the re-filed item is
// the current one.

#include "output/scenes/RecordingFrameBuffer.h"
#include "output/scenes/SceneManager.h"
#include "scene/graph/SceneGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

using orvia::CPlayItem;
using orvia::CSceneManager;
using orvia::test::NewItem;
using orvia::test::RecordingFrameBuffer;

std::vector<CPlayItem*> PlayMapOrder(const CSceneManager& manager)
{
    std::vector<CPlayItem*> items;
    manager.GetPlayMapItems(items);
    return items;
}

class SceneManagerRefile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // One saved message and two unsaved ones; the second unsaved one is
        // filed without the canvas's add (which would delete the first).
        m_saved = NewItem(5, QStringLiteral("/messages/00000012.orv"));
        m_unsaved = NewItem(3);
        m_other = NewItem(4);
        ASSERT_GE(m_canvas.AddScene(m_saved, 0, true), 0);
        ASSERT_GE(m_canvas.AddScene(m_unsaved, 0, true), 0);
        ASSERT_TRUE(m_canvas.AddToPlayMap(m_other, nullptr));
        m_other->SetSceneManager(&m_canvas);
        ASSERT_EQ(PlayMapOrder(m_canvas), (std::vector<CPlayItem*>{m_unsaved, m_other, m_saved}));
        for (CPlayItem* item : {m_saved, m_unsaved, m_other})
            item->GetScene()->SetDefaultFrameBuffer(&m_fb);
    }

    RecordingFrameBuffer m_fb;
    CSceneManager& m_canvas = *m_fb.GetCanvasSceneManager();
    CPlayItem* m_saved = nullptr;
    CPlayItem* m_unsaved = nullptr;
    CPlayItem* m_other = nullptr;
};

TEST_F(SceneManagerRefile, TheOutputsMainSceneManagerIsItsCanvasManager)
{
    orvia::ISceneOutput& output = m_fb;
    EXPECT_EQ(output.GetMainSceneManager(), &m_canvas);
}

TEST_F(SceneManagerRefile, ARenamedSceneIsFiledAgainAndTheOtherItemsStay)
{
    m_canvas.SelectItem(m_unsaved, false);
    m_saved->GetScene()->SetName(QStringLiteral("Headlines"));
    EXPECT_EQ(m_saved->GetScene()->GetMessageName(), QStringLiteral("Headlines"));
    EXPECT_EQ(PlayMapOrder(m_canvas), (std::vector<CPlayItem*>{m_unsaved, m_other, m_saved}));
    EXPECT_EQ(m_canvas.GetCurrentItem(), m_saved) << "filed again as a fresh add";
    EXPECT_EQ(m_saved->GetPlayState(), CPlayItem::kStateReset);
    EXPECT_EQ(m_canvas.FindItemByName(QStringLiteral("Headlines")), m_saved);
}

TEST_F(SceneManagerRefile, APriorityChangeOffAirReordersThePlayMap)
{
    m_saved->GetScene()->SetPriority(1);
    EXPECT_EQ(m_saved->GetScene()->GetScenePriority(), 1);
    EXPECT_EQ(PlayMapOrder(m_canvas), (std::vector<CPlayItem*>{m_saved, m_unsaved, m_other}));

    // Equal priorities keep the order of filing: the re-filed item goes last.
    m_unsaved->GetScene()->SetPriority(4);
    EXPECT_EQ(PlayMapOrder(m_canvas), (std::vector<CPlayItem*>{m_saved, m_other, m_unsaved}));
}

TEST_F(SceneManagerRefile, ThePersistentFlagDecidesTheNonPersistentRegistry)
{
    auto registered = [this](CPlayItem* item) {
        const std::vector<int32_t> ids = m_canvas.GetNonPersistentIds();
        return std::find(ids.begin(), ids.end(), item->GetId()) != ids.end();
    };
    ASSERT_TRUE(registered(m_unsaved));
    m_unsaved->GetScene()->SetPersistent(true);
    EXPECT_TRUE(m_unsaved->IsPersistent());
    EXPECT_FALSE(registered(m_unsaved));
    EXPECT_EQ(m_canvas.GetPlayMapSize(), 3);

    m_unsaved->GetScene()->SetPersistent(false);
    EXPECT_TRUE(registered(m_unsaved));
}

TEST_F(SceneManagerRefile, AChangeThatFailsStillPutsTheItemBack)
{
    orvia::ISceneManager& port = m_canvas;
    EXPECT_THROW(port.ReinsertScene(*m_other->GetScene(), [] { throw std::runtime_error("refused"); }),
                 std::runtime_error);
    EXPECT_EQ(m_canvas.GetPlayMapSize(), 3);
    EXPECT_TRUE(m_canvas.ContainsItem(m_other));

    // A scene the manager does not hold only changes.
    CSceneGraph elsewhere(false);
    bool changed = false;
    port.ReinsertScene(elsewhere, [&changed] { changed = true; });
    EXPECT_TRUE(changed);
    EXPECT_EQ(m_canvas.GetPlayMapSize(), 3);
}

} // namespace
