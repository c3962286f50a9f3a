// Clock and timer records older than version 6, which carry the clock's own
// in or out animation as a transformation record, and the own animations
// played on the clock's counter.
//
// An old record is built from a current one: the text window's part as it
// is, then the clock's part with the older version's fields (the in/out
// byte and the transformation record after the action records, no flag word
// in version 2, the period stored doubled before version 4, no alarm before
// version 5).

#include "objects2d/clocks/RecordBytes.h"

#include "objects2d/clocks/ClockTimer.h"
#include "platform/archive/ArchiveException.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/KeyFrame.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using orvia::test::RecordBuilder;
using orvia::test::RecordBytes;

// A clock on a node of a scene of its own.
struct ClockNode
{
    explicit ClockNode(int32_t kind)
    {
        clock = new CClockTimer(kind);
        node = new CNode(clock, &scene, true);
        node->SetName(QStringLiteral("Match Clock"));
        scene.AddLink(node, nullptr, -1, true);
    }
    CSceneGraph scene{false};
    CClockTimer* clock = nullptr;
    CNode* node = nullptr;
};

// The parts of a current record of `clock`: the window's part, and the
// clock's value and action records.
struct CurrentParts
{
    RecordBytes window;
    RecordBytes valueAndActions;
};

CurrentParts Split(CClockTimer& clock)
{
    const RecordBytes whole = orvia::test::StoreWith([&](CArchive& ar) { clock.Serialize(ar); });
    CurrentParts parts;
    parts.window = orvia::test::StoreWith([&](CArchive& ar) { clock.CWindow2D::Serialize(ar); });
    // The clock's part: version, value and actions, then 20 bytes of words,
    // the empty alarm text (1 byte) and its kind.
    const std::size_t tail = 4 * 5 + 1 + 4;
    EXPECT_GT(whole.size(), parts.window.size() + 4 + tail);
    parts.valueAndActions.assign(whole.begin() + static_cast<std::ptrdiff_t>(parts.window.size() + 4),
                                 whole.end() - static_cast<std::ptrdiff_t>(tail));
    return parts;
}

// A transformation of 11 frames with an X key of 50 at its last frame.
RecordBytes AnimationRecord()
{
    ClockNode source(CWindow2D::kClock);
    source.node->SetKeyFrame(orvia::attr::XPosition, 10, 50.0, -1, 0, nullptr, true);
    CTransformation copy(*source.node->GetActiveTransformation());
    return orvia::test::StoreWith([&](CArchive& ar) { copy.Serialize(ar); });
}

RecordBytes OldRecord(const CurrentParts& parts, uint32_t version, bool out, uint32_t flagWord, uint32_t period)
{
    RecordBuilder b;
    b.bytes = parts.window;
    b.Put<uint32_t>(version);
    b.bytes.insert(b.bytes.end(), parts.valueAndActions.begin(), parts.valueAndActions.end());
    b.Put<uint8_t>(out ? 1 : 0);
    const RecordBytes animation = AnimationRecord();
    b.bytes.insert(b.bytes.end(), animation.begin(), animation.end());
    if (version != 2)
        b.Put<uint32_t>(flagWord);
    b.Put<uint32_t>(2).Put<uint32_t>(0).Put<uint32_t>(2).Put<uint32_t>(period);
    if (version >= 5)
        b.Narrow("/sounds/horn.wav").Put<uint32_t>(1);
    return b.bytes;
}

TEST(ClockTimerOldRecord, VersionsOneToFiveBringTheirOwnAnimation)
{
    ClockNode writer(CWindow2D::kTimerUp);
    ASSERT_EQ(writer.clock->SetFormat("mm:ss"), 0);
    const CurrentParts parts = Split(*writer.clock);
    struct Case
    {
        uint32_t version;
        bool out;
        int32_t refreshMs;
        const char* animation;
    };
    const Case cases[] = {
        {1, false, 250, "Clock In"},
        {2, true, 250, "Clock Out"},
        {3, false, 250, "Clock In"},
        {4, true, 500, "Clock Out"},
        {5, false, 500, "Clock In"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        ClockNode reader(CWindow2D::kTimerUp);
        const RecordBytes bytes = OldRecord(parts, c.version, c.out, 0x00020001u, 500);
        orvia::test::LoadWith(bytes, [&](CArchive& ar) { reader.clock->Serialize(ar); });
        EXPECT_EQ(reader.clock->Value().Format().GetPattern(), "mm:ss");
        EXPECT_EQ(reader.clock->GetRefreshMs(), c.refreshMs);
        EXPECT_EQ(reader.clock->GetAnimState(), CClockTimer::kAnimInDone);
        CTransformation* own = reader.node->FindTransformation(QString::fromLatin1(c.animation));
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(reader.node->GetActiveTransformation(), own);
        KeyFrame* key = own->FindKey(orvia::attr::XPosition, 10);
        ASSERT_NE(key, nullptr);
        EXPECT_DOUBLE_EQ(key->value, 50.0);
        EXPECT_EQ(reader.clock->GetAlarmText().isEmpty(), c.version < 5);
    }
}

TEST(ClockTimerOldRecord, WithoutANodeTheAnimationIsReadAndDropped)
{
    ClockNode writer(CWindow2D::kClock);
    const CurrentParts parts = Split(*writer.clock);
    CClockTimer loose(CWindow2D::kClock);
    const RecordBytes bytes = OldRecord(parts, 4, false, 1u, 500);
    orvia::test::LoadWith(bytes, [&](CArchive& ar) { loose.Serialize(ar); });
    EXPECT_EQ(loose.GetRefreshMs(), 500);
}

TEST(ClockTimerOldRecord, DamagedOrUnknownVersionsRaiseTheArchiveException)
{
    ClockNode writer(CWindow2D::kClock);
    const CurrentParts parts = Split(*writer.clock);
    const RecordBytes good = OldRecord(parts, 5, true, 1u, 500);
    for (std::size_t cut = 1; cut < 200 && cut < good.size() - parts.window.size(); cut += 7) {
        ClockNode reader(CWindow2D::kClock);
        EXPECT_THROW(orvia::test::LoadWith(RecordBytes(good.begin(), good.end() - static_cast<std::ptrdiff_t>(cut)),
                                           [&](CArchive& ar) { reader.clock->Serialize(ar); }),
                     CArchiveException)
            << cut;
    }
    for (uint32_t version : {0u, 7u}) {
        ClockNode reader(CWindow2D::kClock);
        RecordBytes bad = OldRecord(parts, 5, false, 1u, 500);
        bad[parts.window.size()] = static_cast<uint8_t>(version);
        EXPECT_THROW(orvia::test::LoadWith(bad, [&](CArchive& ar) { reader.clock->Serialize(ar); }),
                     CArchiveException)
            << version;
    }
}

TEST(ClockTimerOldRecord, TheOwnAnimationsPlayOnTheClocksCounter)
{
    ClockNode on(CWindow2D::kClock);
    CTransformation* defaultOne = on.node->GetActiveTransformation();
    ASSERT_NE(defaultOne, nullptr);
    EXPECT_EQ(on.clock->OwnAnimationFrame(), -1) << "no own animation yet";
    // Two own animations of 6 frames each, as the editor makes them.
    for (const char* name : {CClockTimer::kAnimInName, CClockTimer::kAnimOutName}) {
        auto* own = new CTransformation(QString::fromLatin1(name), on.node);
        ASSERT_TRUE(on.node->AddTransformationObject(QString::fromLatin1(name), own));
        own->Resize(6.0f, false, false);
    }
    on.node->SetActiveTransformation(defaultOne->GetName());
    on.clock->AnimIn();
    CTransformation* in = on.node->FindTransformation(QStringLiteral("Clock In"));
    EXPECT_EQ(on.node->GetActiveTransformation(), in);
    EXPECT_EQ(on.clock->OwnAnimationFrame(), in->GetStart());
    const int32_t length = in->GetLength();
    for (int32_t i = 0; i < length; ++i)
        on.clock->StepOwnAnimation(length);
    EXPECT_TRUE(on.clock->IsAnimating());
    EXPECT_EQ(on.clock->OwnAnimationFrame(), in->GetStart() + length - 1) << "the last frame holds";
    on.clock->StepOwnAnimation(length);
    EXPECT_FALSE(on.clock->IsAnimating());
    EXPECT_EQ(on.clock->GetAnimState(), CClockTimer::kAnimInDone);
    on.clock->DoAction(orvia::CClockTimerAction::kToggleAnim, 0.0);
    EXPECT_EQ(on.node->GetActiveTransformation(), on.node->FindTransformation(QStringLiteral("Clock Out")));
    EXPECT_EQ(on.clock->GetAnimState(), CClockTimer::kAnimatingOut);
}

} // namespace
