// How messages leave an output: the rules applied after every frame, the
// non-persistent registry, the update transition, the end of output.

#include "output/playout/PlayoutTestSupport.h"
#include "output/ports/OutputPreferences.h"
#include "output/scenes/RecordingFrameBuffer.h"

#include "platform/messaging/WindowMessages.h"
#include "scene/graph/SceneGraph.h"
#include "support/AllocationCount.h"
#include "support/LogCapture.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using orvia::CPlayItem;
using orvia::CSceneManager;
using orvia::test::CountingEffect;
using orvia::test::NewPlayItem;
using orvia::test::RecordingFrameBuffer;

class RemovalRulePreferences : public orvia::IOutputPreferences
{
public:
    bool SendLeavingToCanvas() const override { return sendCanvas; }
    int32_t GetDefaultPreloadFrames() const override { return 2; }
    bool StatusUpdatesDuringPlay() const override { return true; }
    bool KeepMessageNumbers() const override { return false; }
    bool sendCanvas = true;
};

class EffectBuffer : public RecordingFrameBuffer
{
public:
    orvia::IOutputCutEffect* GetEffectOutFor(CPlayItem*) override { return effectOut; }
    orvia::IOutputCutEffect* effectOut = nullptr;
};

bool Contains(const std::vector<int32_t>& ids, int32_t id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

TEST(RemovalRulesTest, EachRuleTakesItsItemsOff)
{
    RemovalRulePreferences preferences;
    orvia::ScopedService<orvia::IOutputPreferences> service(&preferences);
    CountingEffect effect(15);
    const struct
    {
        const char* rule;
        uint32_t state;
        int32_t effectFrame;
        int32_t managerPending;
        bool leaves;
        bool toCanvas = true;
    } cases[] = {
        {"A: asked to go back", 0x1, 0, CSceneManager::kNoPendingPlayState, true},
        {"B: idle", 0x0, 0, CSceneManager::kNoPendingPlayState, true},
        {"B: final", 0x8000, 0, CSceneManager::kNoPendingPlayState, true, false},
        {"B: the play drops everything", 0x4, 0, 0, true},
        {"C: effect-out transition done", 0x20, 0, CSceneManager::kNoPendingPlayState, true},
        {"D: cut effect not done", 0x100, 14, CSceneManager::kNoPendingPlayState, false},
        {"D: cut effect done", 0x100, 15, CSceneManager::kNoPendingPlayState, true},
        {"E: update out done", 0x80, 0, CSceneManager::kNoPendingPlayState, true},
        {"on air", 0x4, 0, CSceneManager::kNoPendingPlayState, false},
        {"playing", 0x2, 0, CSceneManager::kNoPendingPlayState, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EffectBuffer fb;
        fb.effectOut = &effect;
        CSceneManager& output = *fb.GetOutputSceneManager();
        CPlayItem* item = NewPlayItem();
        ASSERT_GE(output.AddScene(item, 0x2, true), 0);
        // The id is taken first: a dropped item is deleted by the frame buffer.
        const int32_t id = item->GetId();
        ASSERT_TRUE(Contains(output.GetNonPersistentIds(), id));
        item->SetPlayState(c.state, true);
        item->SetEffectFrame(c.effectFrame);
        output.SetPendingPlayState(c.managerPending);
        output.SetActiveItem(item);
        output.SetCurrentItem(item, false);
        output.HandlePlayStates();
        EXPECT_EQ(output.ContainsItem(item), !c.leaves);
        // A leaving item is the current one no more, and it is marked as
        // having been on air when it went.
        EXPECT_EQ(output.GetCurrentItem() == item, !c.leaves);
        if (c.leaves && !c.toCanvas) {
            // A final item is dropped (and deleted by the frame buffer).
            EXPECT_FALSE(Contains(output.GetNonPersistentIds(), id));
            EXPECT_EQ(fb.Messages().back().first, orvia::msg::UWM_ITEM_DROPPED);
            continue;
        }
        if (c.leaves) {
            // Every item that leaves is forgotten by the registry (rule E too)
            // and, with "OSG SEND CANVAS", goes back to the canvas.
            EXPECT_FALSE(Contains(output.GetNonPersistentIds(), item->GetId()));
            EXPECT_TRUE(fb.GetCanvasSceneManager()->ContainsItem(item));
            EXPECT_EQ(item->GetPlayState(), 0x1u);
            EXPECT_TRUE(item->WasActiveWhenRemoved());
        }
        if (c.state == 0x100 && c.leaves) {
            EXPECT_EQ(item->GetEffectFrame(), -1);
        }
    }
}

// The rules run after every frame of a play: on a frame that takes nothing
// off they allocate nothing, also after an earlier frame took one off.
TEST(RemovalRulesTest, AFrameOnWhichNothingLeavesAllocatesNothing)
{
    constexpr int kFrames = 300;
    RemovalRulePreferences preferences;
    orvia::ScopedService<orvia::IOutputPreferences> service(&preferences);
    RecordingFrameBuffer fb;
    CSceneManager& output = *fb.GetOutputSceneManager();
    CPlayItem* leaving = NewPlayItem();
    ASSERT_GE(output.AddScene(leaving, 0x2, true), 0);
    for (int i = 0; i < 3; ++i) {
        CPlayItem* onAir = NewPlayItem();
        ASSERT_GE(output.AddScene(onAir, 0x2, true), 0);
        onAir->SetPlayState(0x4, true);
    }
    leaving->SetPlayState(0x1, true);
    output.HandlePlayStates();
    ASSERT_EQ(output.GetPlayMapSize(), 3);
    orvia::test::AllocationCount count;
    for (int frame = 0; frame < kFrames; ++frame)
        output.HandlePlayStates();
    EXPECT_EQ(count.Counted(), 0);
    EXPECT_EQ(output.GetPlayMapSize(), 3);
}

TEST(RemovalRulesTest, EndOutputSendsBackOrDrops)
{
    for (const bool sendCanvas : {true, false}) {
        SCOPED_TRACE(sendCanvas);
        RemovalRulePreferences preferences;
        preferences.sendCanvas = sendCanvas;
        orvia::ScopedService<orvia::IOutputPreferences> service(&preferences);
        orvia::test::PlayEvents events;
        RecordingFrameBuffer fb;
        CSceneManager& output = *fb.GetOutputSceneManager();
        CPlayItem* a = NewPlayItem();
        CPlayItem* b = NewPlayItem();
        output.AddScene(a, 0x2, true);
        output.AddScene(b, 0x2, true);
        output.EndOutput();
        EXPECT_EQ(output.GetPlayMapSize(), 0);
        int backToCanvas = 0;
        int dropped = 0;
        for (const auto& message : fb.Messages()) {
            backToCanvas += message.first == orvia::msg::UWM_ITEM_BACK_TO_CANVAS ? 1 : 0;
            dropped += message.first == orvia::msg::UWM_ITEM_DROPPED ? 1 : 0;
        }
        EXPECT_EQ(backToCanvas, sendCanvas ? 2 : 0);
        EXPECT_EQ(dropped, sendCanvas ? 0 : 2);
        int destroyed = 0;
        for (const auto& [event, value] : events.Events()) {
            destroyed += event == 33 ? 1 : 0;
        }
        EXPECT_EQ(destroyed, sendCanvas ? 0 : 2);
    }
}

// Scenes whose transform-event manager lists the transforms a test names.
class UpdateTest : public orvia::test::SceneTest
{
protected:
    CPlayItem* Item(const QString& name, bool updateIn, bool updateOut)
    {
        CPlayItem* item = NewPlayItem(QStringLiteral("/msgs/%1.orv").arg(++m_count));
        item->GetScene()->SetMessageName(name);
        orvia::test::ListTransformEvents* events = m_scope.Last();
        if (updateIn) {
            events->lists[QStringLiteral("Update In")];
        }
        if (updateOut) {
            events->lists[QStringLiteral("Update Out")];
        }
        return item;
    }

    orvia::test::ListTransformEventsScope m_scope;
    int m_count = 0;
};

TEST_F(UpdateTest, AnUpdateEntersInFrontOfTheMessageItReplaces)
{
    RecordingFrameBuffer fb;
    CSceneManager& output = *fb.GetOutputSceneManager();
    CPlayItem* other = Item(QStringLiteral("Other"), false, false);
    other->GetScene()->SetPersistent(true);
    CPlayItem* old = Item(QStringLiteral("Score"), false, true);
    CPlayItem* third = Item(QStringLiteral("Crawl"), false, false);
    output.AddScene(other, 0x2, true);
    output.AddScene(old, 0x2, true);
    output.AddScene(third, 0x2, true);
    for (CPlayItem* item : {other, old, third}) {
        item->SetPlayState(0x4, true);
    }
    CPlayItem* update = Item(QStringLiteral("Score"), true, false);
    output.AddScene(update, 0x6000, false);
    EXPECT_EQ(output.ProcessPendingAdds(), update);
    std::vector<CPlayItem*> items;
    output.GetPlayMapItems(items);
    EXPECT_EQ(items, (std::vector<CPlayItem*>{other, update, old, third}));
    EXPECT_EQ(update->GetPlayState(), 0x40u);
    EXPECT_EQ(old->GetPlayState(), 0x84u);
    // The other non-persistent message is told to leave; the replaced one is not.
    EXPECT_EQ(third->GetPlayState(), 0u);
    // The registry holds only the new message.
    EXPECT_EQ(output.GetNonPersistentIds(), (std::vector<int32_t>{update->GetId()}));
    // The replaced message leaves when its update-out is done (no nodes: at once).
    output.HandlePlayStates();
    EXPECT_FALSE(output.ContainsItem(old));
    EXPECT_FALSE(output.ContainsItem(third));
    EXPECT_TRUE(output.ContainsItem(update));
    EXPECT_TRUE(output.ContainsItem(other));
}

TEST_F(UpdateTest, WithoutUpdateOutTheOldMessageLeavesAsNonPersistent)
{
    RecordingFrameBuffer fb;
    CSceneManager& output = *fb.GetOutputSceneManager();
    CPlayItem* old = Item(QStringLiteral("Score"), false, false);
    output.AddScene(old, 0x2, true);
    CPlayItem* update = Item(QStringLiteral("Score"), true, false);
    EXPECT_EQ(output.IdentifyUpdateTransitions(update, false), nullptr);
    output.AddScene(update, 0x6000, false);
    output.ProcessPendingAdds();
    EXPECT_EQ(old->GetPlayState(), 0u);
    EXPECT_NE(update->GetPlayState(), 0x40u);
}

// On the canvas a take deletes every other message that does not stay
// loaded: each is logged, the current message becomes the first one left;
// a persistent message and the one the take updates stay.
TEST(RemovalRulesTest, OnTheCanvasNonPersistentMessagesAreTakenOutAndDeleted)
{
    orvia::test::LogCapture log;
    RecordingFrameBuffer fb;
    CSceneManager& canvas = *fb.GetCanvasSceneManager();
    const auto add = [&](const QString& path, bool persistent) {
        CPlayItem* item = NewPlayItem(path);
        item->GetScene()->SetPersistent(persistent);
        EXPECT_GE(canvas.AddScene(item, 0x200, true), 0);
        return item;
    };
    CPlayItem* kept = add(QStringLiteral("/m/00000001.orv"), true);
    CPlayItem* updated = add(QStringLiteral("/m/00000002.orv"), false);
    CPlayItem* leaving = add(QStringLiteral("/m/00000003.orv"), false);
    const int32_t leavingId = leaving->GetId();
    ASSERT_EQ(canvas.GetCurrentItem(), leaving);
    ASSERT_EQ(canvas.GetPlayMapSize(), 3);

    canvas.AlertNonPersistent(updated, true);
    EXPECT_EQ(canvas.GetPlayMapSize(), 2);
    EXPECT_TRUE(canvas.ContainsItem(kept));
    EXPECT_TRUE(canvas.ContainsItem(updated));
    EXPECT_EQ(canvas.FindItemById(QString::number(leavingId)), nullptr);
    EXPECT_NE(canvas.GetCurrentItem(), nullptr) << "the first message left is current";
    EXPECT_EQ(log.Count("OSG", "AlertNonPersistent => Remove scene Untitled (00000003.orv) from FB0 Canvas Succeeded"),
              1u);
    canvas.AlertNonPersistent(nullptr, true);
    EXPECT_EQ(canvas.GetPlayMapSize(), 2) << "the registry is empty after the first take";
}

} // namespace
