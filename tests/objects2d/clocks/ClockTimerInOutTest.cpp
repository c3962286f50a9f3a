// The clock's own in and out animations meet at one picture, stay idle
// while the scene plays on air, the kind's default format, and global
// timers that two messages share under one node name.

#include "objects2d/clocks/MapProperties.h"

#include "objects2d/clocks/ClockTimer.h"
#include "platform/dispatch/Variant.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/KeyTrack.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/CanvasEditorView.h"
#include "scene/ports/SceneManagerAccess.h"
#include "support/scene/FakeSceneOutput.h"

#include <gtest/gtest.h>

namespace {

class ActiveManager : public orvia::ISceneManager
{
public:
    bool IsActive() const override { return true; }
    void ReinsertScene(CSceneGraph&, const std::function<void()>& change) override { change(); }
    bool ChangeScenePriority(CSceneGraph&, int32_t) override { return false; }
};

// A clock on a node with its two own animations of 6 frames.
struct ClockWithAnimations
{
    explicit ClockWithAnimations(int32_t kind = CWindow2D::kClock, const QString& name = QStringLiteral("Clock 1"))
    {
        scene.SetPropertyManager(&properties);
        clock = new CClockTimer(kind);
        node = new CNode(clock, &scene, true);
        node->SetName(name);
        scene.AddLink(node, nullptr, -1, true);
        for (const char* own : {CClockTimer::kAnimInName, CClockTimer::kAnimOutName}) {
            auto* transformation = new CTransformation(QString::fromLatin1(own), node);
            node->AddTransformationObject(QString::fromLatin1(own), transformation);
            transformation->Resize(6.0f, false, false);
        }
    }
    CTransformation* In() const { return node->FindTransformation(QString::fromLatin1(CClockTimer::kAnimInName)); }
    CTransformation* Out() const { return node->FindTransformation(QString::fromLatin1(CClockTimer::kAnimOutName)); }
    static double KeyAt(CTransformation* transformation, int32_t id, int32_t frame)
    {
        const CKeyTrack* track = static_cast<const CTransformation*>(transformation)->GetKeyTrack(id);
        const KeyFrame* key = track ? track->FindKey(frame) : nullptr;
        return key ? key->value : -1.0;
    }

    orvia::test::MapProperties properties;
    CSceneGraph scene{false};
    CClockTimer* clock = nullptr;
    CNode* node = nullptr;
};

TEST(ClockTimerInOut, AnimInAfterAnimOutCopiesTheStartOfClockOutToTheEndOfClockIn)
{
    ClockWithAnimations on;
    const int32_t last = on.In()->GetLength() - 1;
    ASSERT_GT(last, 0);
    ASSERT_TRUE(on.Out()->SetKey(orvia::attr::XPosition, 0, 12.0));
    ASSERT_TRUE(on.Out()->SetKey(orvia::attr::Transparency, 0, 40.0));
    ASSERT_TRUE(on.Out()->SetKey(orvia::attr::YPosition, 3, 99.0));

    on.clock->AnimOut();
    on.clock->AnimIn();
    EXPECT_EQ(ClockWithAnimations::KeyAt(on.In(), orvia::attr::XPosition, last), 12.0);
    EXPECT_EQ(ClockWithAnimations::KeyAt(on.In(), orvia::attr::Transparency, last), 40.0);
    EXPECT_EQ(ClockWithAnimations::KeyAt(on.In(), orvia::attr::YPosition, last), -1.0)
        << "only the keys at the first frame of Clock Out";
    // Anim In again copies nothing more.
    ASSERT_TRUE(on.Out()->SetKey(orvia::attr::XPosition, 0, 50.0));
    on.clock->AnimIn();
    EXPECT_EQ(ClockWithAnimations::KeyAt(on.In(), orvia::attr::XPosition, last), 12.0);
    // Anim Out carries the end of Clock In to the start of Clock Out.
    on.clock->AnimOut();
    EXPECT_EQ(ClockWithAnimations::KeyAt(on.Out(), orvia::attr::XPosition, 0), 12.0);
}

TEST(ClockTimerInOut, CopyNeedsBothAnimations)
{
    CClockTimer alone;
    EXPECT_FALSE(alone.CopyInOutKeys(true));
}

TEST(ClockTimerInOut, OwnAnimationsWaitWhileTheScenePlaysOnAir)
{
    ClockWithAnimations on;
    ActiveManager manager;
    on.scene.AttachSceneElements(&manager);
    on.scene.SetPlayStateWord(0x4);
    ASSERT_TRUE(on.scene.IsAnimating());
    CTransformation* before = on.node->GetActiveTransformation();
    on.clock->AnimOut();
    EXPECT_EQ(on.node->GetActiveTransformation(), before);
    EXPECT_EQ(on.clock->GetAnimState(), CClockTimer::kAnimNone);
    on.scene.SetPlayStateWord(0);
    on.clock->AnimOut();
    EXPECT_EQ(on.node->GetActiveTransformation(), on.Out());
    on.scene.DetachSceneElements();
}

TEST(ClockTimerInOut, KindFormats)
{
    struct Case
    {
        int32_t kind;
        bool accepted;
        std::string pattern;
    };
    const Case cases[] = {{3, true, "0hh:mm"}, {4, true, "mm:ss"}, {5, true, "mm:ss"}, {6, false, "mm:ss"}};
    for (const Case& c : cases) {
        CClockTimer clock(CWindow2D::kTimerUp);
        ASSERT_EQ(clock.SetFormat("mm:ss"), 0);
        EXPECT_EQ(clock.SetKindFormat(c.kind), c.accepted) << c.kind;
        EXPECT_EQ(clock.Value().Format().GetPattern(), c.pattern) << c.kind;
        EXPECT_EQ(clock.GetRefreshMs(), static_cast<int32_t>(clock.Value().GetResolution() * 500.0) / 2) << c.kind;
    }
}

// A canvas view in LIVE mode or not.
class LiveView : public orvia::ICanvasEditorView
{
public:
    bool AreOutlinesShown() const override { return false; }
    bool IsOutlineSuppressed() const override { return false; }
    const CPrimitive* GetCurrentObject() const override { return nullptr; }
    const CSceneGraph* GetDocumentScene() const override { return nullptr; }
    bool IsDocumentTimelineNode(const CNode*) const override { return false; }
    int32_t GetCurrentFrame() const override { return 0; }
    void DrawMotionPath(const C3DMotionPath&, const CNode&) override {}
    bool IsLiveRendering() const override { return live; }
    bool live = false;
};

TEST(ClockTimerInOut, TheKindFormatOnALiveCanvasShowsAndStartsTheClock)
{
    for (const bool live : {false, true}) {
        ClockWithAnimations on(CWindow2D::kClock);
        orvia::test::FakeSceneOutput output;
        LiveView view;
        view.live = live;
        output.editorView = &view;
        on.scene.SetDefaultFrameBuffer(&output);
        ASSERT_TRUE(on.clock->SetKindFormat(CWindow2D::kClock));
        EXPECT_EQ(on.clock->IsRunning(), live) << live;
        EXPECT_EQ(on.clock->IsVisible(), live) << live;
        on.scene.SetDefaultFrameBuffer(nullptr);
    }
}

TEST(ClockTimerInOut, AGlobalTimerIsSharedByNameUntilReset)
{
    const QString name = QStringLiteral("Timer 1");
    ClockWithAnimations first(CWindow2D::kTimerUp, name);
    ClockWithAnimations second(CWindow2D::kTimerUp, name);
    for (CClockTimer* clock : {first.clock, second.clock}) {
        ASSERT_TRUE(clock->SetInternalProperty(QString::fromLatin1(CClockTimer::kGlobalTimerProperty),
                                               orvia::Variant::FromString(QStringLiteral("True")), 0));
    }
    first.clock->Start(100.0);
    orvia::GlobalTimerStart stored;
    ASSERT_TRUE(CClockTimer::FindGlobalStart(name, &stored));
    second.clock->Start(250.0);
    EXPECT_EQ(second.clock->Value().GetReferenceTime(), first.clock->Value().GetReferenceTime())
        << "the second message continues the first one's timer";
    second.clock->Reset();
    EXPECT_FALSE(CClockTimer::FindGlobalStart(name, &stored));
}

} // namespace

TEST(ClockTimerInOut, AnAppliedStartValueCountsOnFromItUntilReset)
{
    // (value applied, base the timer then counts from): 0 keeps its own start.
    struct Case
    {
        double applied;
        double base;
    };
    for (const Case c : {Case{30.0, 30.0}, Case{0.0, 5.0}}) {
        ClockWithAnimations on(CWindow2D::kTimerUp, QStringLiteral("Timer 9"));
        ASSERT_EQ(on.clock->SetFormat("mm:ss"), 0);
        ASSERT_EQ(on.clock->SetStartValue("00:05"), 0);
        on.clock->Reset();
        on.clock->ApplyStartValue(c.applied);
        EXPECT_TRUE(on.clock->IsRunning()) << c.applied;
        EXPECT_EQ(on.clock->Value().GetBaseValue(), c.base) << c.applied;
        // A timer that counts already keeps what it counts.
        on.clock->ApplyStartValue(70.0);
        EXPECT_EQ(on.clock->Value().GetBaseValue(), c.base) << c.applied;
        on.clock->Stop(0.0);
        on.clock->Reset();
        EXPECT_FALSE(on.clock->IsStartApplied());
        EXPECT_EQ(on.clock->Value().GetBaseValue(), 5.0) << "back to its own start";
        orvia::GlobalTimerStart stored;
        EXPECT_FALSE(CClockTimer::FindGlobalStart(QStringLiteral("Timer 9"), &stored)) << "not a global timer";
    }
}

TEST(ClockTimerInOut, AStartValueGivenToAnInactiveCountingTimerMakesItLiveAgainWithItsCount)
{
    // A counting timer split by its action (its text holds); the editor
    // has it active or not.
    for (const bool active : {true, false}) {
        ClockWithAnimations on(CWindow2D::kTimerUp, QStringLiteral("Timer 8"));
        ASSERT_EQ(on.clock->SetFormat("mm:ss"), 0);
        ASSERT_EQ(on.clock->SetStartValue("00:05"), 0);
        on.clock->Reset();
        on.clock->Start(100.0);
        on.clock->DoAction(orvia::CClockTimerAction::kSplit, 0.0);
        ASSERT_FALSE(on.clock->IsLive());
        on.clock->SetVisibleFlag(active);
        const double reference = on.clock->Value().GetReferenceTime();

        on.clock->ApplyStartValue(30.0);
        EXPECT_EQ(on.clock->IsLive(), !active) << "an inactive timer is started again";
        EXPECT_TRUE(on.clock->IsRunning()) << active;
        EXPECT_EQ(on.clock->Value().GetBaseValue(), 5.0) << "a counting timer keeps its count: " << active;
        EXPECT_EQ(on.clock->Value().GetReferenceTime(), reference) << active;
        on.clock->Stop(0.0);
        on.clock->Reset();
    }
}
