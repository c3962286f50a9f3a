// One hot spot: its area, the gestures it answers in either touch mode, its
// reactions and its record.

#include "TouchSceneFixture.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"
#include "support/LogCapture.h"
#include "touch/hotspots/HotSpot.h"
#include "touch/reactions/ActivationReaction.h"
#include "touch/reactions/MacroReaction.h"
#include "transitions/rules/TransitionRulesMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using orvia::touch::CHotSpot;
using orvia::touch::TouchMode;

std::vector<uint8_t> StoredHotSpot(CHotSpot& hotSpot)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        hotSpot.Serialize(ar);
        ar.Close();
    }
    const auto data = file.GetData();
    return {data.begin(), data.end()};
}

void LoadHotSpot(CHotSpot& hotSpot, const std::vector<uint8_t>& bytes)
{
    CMemFile file(std::span<const uint8_t>(bytes.data(), bytes.size()));
    CArchive ar(&file, CArchive::load);
    hotSpot.Serialize(ar);
}

// A fixed area (0.25, 0.25) to (0.75, 0.75), not following its node.
CHotSpot CentreSpot(CSceneGraph* scene)
{
    CHotSpot hotSpot(scene);
    hotSpot.SetFollowNode(false);
    hotSpot.SetUserRect({0.25f, 0.75f, 0.25f, 0.75f});
    return hotSpot;
}

class HotSpotTest : public orvia::test::TouchSceneTest
{
};

TEST_F(HotSpotTest, AssignUserRectNormalisesAndSortsPixels)
{
    CHotSpot hotSpot(m_scene.get());
    hotSpot.SetFollowNode(false);
    hotSpot.AssignUserRect(100, 50, 20, 150, 200, 200, false);
    const CHotSpot::Rect rect = hotSpot.GetUserRect();
    EXPECT_FLOAT_EQ(rect[0], 0.1f);
    EXPECT_FLOAT_EQ(rect[1], 0.5f);
    EXPECT_FLOAT_EQ(rect[2], 0.25f);
    EXPECT_FLOAT_EQ(rect[3], 0.75f);
    // Already normalised values are only sorted.
    hotSpot.AssignUserRect(0.9f, 0.8f, 0.1f, 0.2f, 0, 0, true);
    EXPECT_EQ(hotSpot.GetUserRect(), (CHotSpot::Rect{0.1f, 0.9f, 0.2f, 0.8f}));
}

TEST_F(HotSpotTest, GestureNamesAndTheSelectFlag)
{
    EXPECT_EQ(CHotSpot::GestureIndex(QStringLiteral("n")), 17);
    EXPECT_EQ(CHotSpot::GestureIndex(QString()), 16);
    EXPECT_EQ(CHotSpot::GestureIndex(QStringLiteral("N")), 1);
    EXPECT_EQ(CHotSpot::GestureIndex(QStringLiteral("SEFlick")), 15);

    CHotSpot hotSpot(m_scene.get());
    EXPECT_FALSE(hotSpot.GetGesture(16));
    hotSpot.SetGesture(1, true);
    EXPECT_TRUE(hotSpot.GetGesture(1));
    EXPECT_FALSE(hotSpot.GetGesture(16));
    hotSpot.SetGesture(1, false);
    EXPECT_TRUE(hotSpot.GetGesture(16));
    // An index outside the table changes no flag but recomputes "Select".
    hotSpot.SetGesture(-1, true);
    hotSpot.SetGesture(40, true);
    EXPECT_FALSE(hotSpot.GetGesture(40));
    EXPECT_TRUE(hotSpot.GetGesture(16));
}

TEST_F(HotSpotTest, TouchDownModePassesOnlySelectStrictlyInside)
{
    CHotSpot hotSpot = CentreSpot(m_scene.get());
    EXPECT_TRUE(hotSpot.Colliding(0.5f, 0.5f, 0, QString()));
    EXPECT_TRUE(hotSpot.Colliding(0.5f, 0.5f, 0, QStringLiteral("Select")));
    EXPECT_FALSE(hotSpot.Colliding(0.25f, 0.5f, 0, QString()));
    EXPECT_FALSE(hotSpot.Colliding(0.5f, 0.5f, 0, QStringLiteral("N")));
    EXPECT_FALSE(hotSpot.Colliding(0.8f, 0.5f, 0, QString()));
}

TEST_F(HotSpotTest, LiftOffModeAnswersTheGesturesItHolds)
{
    TouchMode::SetLiftoffMode(true);
    CHotSpot hotSpot = CentreSpot(m_scene.get());
    // A new hot spot holds no flag at all, "Select" included.
    EXPECT_FALSE(hotSpot.Colliding(0.5f, 0.5f, 0, QString()));
    hotSpot.SetGesture(0, false);
    EXPECT_TRUE(hotSpot.Colliding(0.5f, 0.5f, 0, QString()));

    hotSpot.SetGesture(1, true);
    EXPECT_TRUE(hotSpot.Colliding(0.5f, 0.5f, 0, QStringLiteral("N")));
    EXPECT_FALSE(hotSpot.Colliding(0.5f, 0.5f, 0, QStringLiteral("Select")));
    EXPECT_FALSE(hotSpot.Colliding(0.5f, 0.5f, 0, QString()));
    EXPECT_FALSE(hotSpot.Colliding(0.5f, 0.5f, 0, QStringLiteral("Tap")));
}

TEST_F(HotSpotTest, PointListsHitWhenAnyPointIsInside)
{
    CHotSpot hotSpot = CentreSpot(m_scene.get());
    EXPECT_FALSE(hotSpot.Colliding(std::vector<QPointF>{}, 0, QString()));
    EXPECT_TRUE(hotSpot.Colliding({QPointF(0.1, 0.1), QPointF(0.6, 0.4)}, 0, QString()));
    EXPECT_FALSE(hotSpot.Colliding({QPointF(0.1, 0.1), QPointF(0.9, 0.4)}, 0, QString()));
    // Mixed directions never hit.
    hotSpot.SetUserRect({0.25f, 0.75f, 0.75f, 0.25f});
    EXPECT_FALSE(hotSpot.Colliding(0.5f, 0.5f, 0, QString()));
}

TEST_F(HotSpotTest, ModesExcludeEachOther)
{
    CHotSpot hotSpot(m_scene.get());
    EXPECT_TRUE(hotSpot.GetFollowNode());
    hotSpot.SetUseNodeExtents(true);
    EXPECT_FALSE(hotSpot.GetFollowNode());
    hotSpot.SetFollowNode(true);
    EXPECT_FALSE(hotSpot.GetUseNodeExtents());

    // Off and on again without moving the node: the same absolute area.
    hotSpot.SetNode(m_logo);
    hotSpot.AssignUserRect(0.2f, 0.3f, 0.4f, 0.5f, 0, 0, true);
    const auto before = hotSpot.GetBounds(0);
    hotSpot.SetFollowNode(false);
    hotSpot.SetFollowNode(true);
    EXPECT_EQ(hotSpot.GetBounds(0), before);
}

TEST_F(HotSpotTest, ReactionsRunInOrderAndRemovalPicksTheNext)
{
    CHotSpot hotSpot(m_scene.get());
    EXPECT_EQ(hotSpot.AddNewReaction(5), -1);
    EXPECT_EQ(hotSpot.AddReaction(std::unique_ptr<CReaction>()), -1);
    ASSERT_EQ(hotSpot.AddNewReaction(CReaction::kKindActivation), 0);
    ASSERT_EQ(hotSpot.AddNewReaction(CReaction::kKindMacro), 1);
    ASSERT_EQ(hotSpot.AddNewReaction(CReaction::kKindRulesManager), 2);
    EXPECT_EQ(hotSpot.GetReaction(3), nullptr);
    EXPECT_EQ(hotSpot.GetReaction(-1), nullptr);
    EXPECT_EQ(hotSpot.GetReaction(2)->Kind(), CReaction::kKindRulesManager);

    // A rules manager answers the Event trigger alone.
    auto& rules = *dynamic_cast<orvia::automation::IRulesReaction&>(*hotSpot.GetReaction(2)).GetRules();
    ASSERT_EQ(rules.AddEmptyRule(0, false), 0);
    EXPECT_TRUE(rules.GetRuleAt(0)->OnEventEvent());
    EXPECT_FALSE(rules.GetRuleAt(0)->OnEventRead());

    auto& activation = dynamic_cast<orvia::touch::CActivationReaction&>(*hotSpot.GetReaction(0));
    activation.AddTransition(QStringLiteral("Logo Out"));
    hotSpot.Execute();
    EXPECT_EQ(m_scene->GetActiveTransformName(), QStringLiteral("Logo Out"));

    EXPECT_EQ(hotSpot.RemoveReaction(2), 1);
    EXPECT_EQ(hotSpot.RemoveReaction(7), 1);
    EXPECT_EQ(hotSpot.RemoveReaction(0), 0);
    EXPECT_EQ(hotSpot.RemoveReaction(0), 0);
    EXPECT_EQ(hotSpot.ReactionCount(), 0);
    EXPECT_EQ(hotSpot.RemoveReaction(-1), -1);
}

TEST_F(HotSpotTest, RemovedReactionsProxiesFindNothing)
{
    CHotSpot hotSpot(m_scene.get());
    hotSpot.AddNewReaction(CReaction::kKindRulesManager);
    hotSpot.AddNewReaction(CReaction::kKindMacro);
    const auto rulesAlive = hotSpot.GetReaction(0)->GetLivenessToken();
    const auto macroAlive = hotSpot.GetReaction(1)->GetLivenessToken();
    hotSpot.RemoveReaction(1);
    hotSpot.RemoveReaction(0);
    EXPECT_FALSE(rulesAlive->IsAlive());
    EXPECT_FALSE(macroAlive->IsAlive());
}

TEST_F(HotSpotTest, CopyIsIndependent)
{
    CHotSpot hotSpot = CentreSpot(m_scene.get());
    hotSpot.SetGesture(2, true);
    hotSpot.AddNewReaction(CReaction::kKindActivation);
    const auto copy = hotSpot.Clone();
    auto& same = dynamic_cast<CHotSpot&>(*copy);
    EXPECT_EQ(same.GetUserRect(), hotSpot.GetUserRect());
    EXPECT_TRUE(same.GetGesture(2));
    ASSERT_EQ(same.ReactionCount(), 1);
    EXPECT_NE(same.GetReaction(0), hotSpot.GetReaction(0));
    EXPECT_FALSE(same.IsDirty());
}

TEST_F(HotSpotTest, RecordRoundTripsEveryField)
{
    CHotSpot hotSpot = CentreSpot(m_scene.get());
    hotSpot.SetGesture(4, true);
    hotSpot.AddNewReaction(CReaction::kKindActivation);
    dynamic_cast<orvia::touch::CActivationReaction&>(*hotSpot.GetReaction(0))
        .AddTransition(QStringLiteral("Logo Out"));
    hotSpot.AddNewReaction(CReaction::kKindMacro);
    dynamic_cast<orvia::touch::CMacroReaction&>(*hotSpot.GetReaction(1)).SetMacro(QStringLiteral("x = 1"));
    const std::vector<uint8_t> bytes = StoredHotSpot(hotSpot);

    CHotSpot read(m_scene.get());
    read.SetNode(m_logo);
    LoadHotSpot(read, bytes);
    EXPECT_FALSE(read.GetFollowNode());
    EXPECT_EQ(read.GetUserRect(), hotSpot.GetUserRect());
    EXPECT_TRUE(read.GetGesture(4));
    EXPECT_FALSE(read.GetGesture(16));
    ASSERT_EQ(read.ReactionCount(), 2);
    EXPECT_EQ(dynamic_cast<orvia::touch::CActivationReaction&>(*read.GetReaction(0)).Transitions(),
              QStringList{QStringLiteral("Logo Out")});
    EXPECT_EQ(dynamic_cast<orvia::touch::CMacroReaction&>(*read.GetReaction(1)).GetOwner(), m_scene.get());
    EXPECT_TRUE(read.IsDirty());
    EXPECT_EQ(StoredHotSpot(read), bytes);
}

TEST_F(HotSpotTest, VersionOneHasNoGesturesNorExtents)
{
    TouchMode::SetLiftoffMode(true);
    // Version 1, not following, the centre area, no reactions.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << int32_t{1} << uint8_t{0} << 0.25f << 0.25f << 0.75f << 0.75f << int32_t{0};
        ar.Close();
    }
    const auto data = file.GetData();
    CHotSpot read(m_scene.get());
    LoadHotSpot(read, {data.begin(), data.end()});
    EXPECT_FALSE(read.GetGesture(16));
    EXPECT_FALSE(read.Colliding(0.5f, 0.5f, 0, QString()));
    EXPECT_FALSE(read.GetUseNodeExtents());
}

TEST_F(HotSpotTest, UnknownReactionKindRefusesTheRecord)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << int32_t{4} << uint8_t{1} << 0.0f << 0.0f << 1.0f << 1.0f << int32_t{1} << int32_t{5};
        ar.Close();
    }
    const auto data = file.GetData();
    orvia::test::LogCapture log;
    CHotSpot read(m_scene.get());
    try {
        LoadHotSpot(read, {data.begin(), data.end()});
        ADD_FAILURE() << "kind 5 was read";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badSchema);
    }
    EXPECT_EQ(log.Count("Primitive Load", "Unknown reaction type 5 for hot spot"), 1u);
}

} // namespace
