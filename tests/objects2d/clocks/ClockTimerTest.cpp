// The clock/timer primitive: actions and their state machine, split and
// resume, unique names in a scene, notifications and their event, the end
// alarm once per run, global GPI conflicts, a count-down played field by
// field at 59.94 fields a second, and the record through the factory.

#include "objects2d/clocks/FakeClockGpi.h"
#include "objects2d/clocks/RecordBytes.h"

#include "objects2d/ClockFlipbookRegistration.h"
#include "objects2d/clocks/ClockTimer.h"
#include "objects2d/clocks/TimerValue.h"
#include "objects2d/ports/AlarmSound.h"
#include "platform/archive/ArchiveException.h"
#include "platform/dispatch/Variant.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/PluginEvents.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "gl/GLSelect.h"
#include "support/gl/RecordingGL.h"
#include "support/scene/FakeSceneOutput.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/ports/TextWindowView.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"


#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

using A = orvia::CClockTimerAction;

// A clock on a node of a scene of its own (the scene releases the node).
struct ClockOnScene
{
    explicit ClockOnScene(int32_t kind, const QString& name = QStringLiteral("Clock 1"))
    {
        clock = new CClockTimer(kind);
        node = new CNode(clock, &scene, true);
        node->AddRef();
        node->SetName(name);
        scene.AddLink(node, nullptr, -1, true);
    }
    ~ClockOnScene() { node->Release(); }
    CNode* AddNamed(const QString& name, int32_t kind = CWindow2D::kClock)
    {
        auto* other = new CNode(new CClockTimer(kind), &scene, true);
        other->SetName(name);
        scene.AddLink(other, nullptr, -1, true);
        return other;
    }

    CSceneGraph scene{false};
    CClockTimer* clock = nullptr;
    CNode* node = nullptr;
};

class RecordingEvents : public orvia::IPluginEvents
{
public:
    void FireEventEx(int32_t event, const orvia::Variant& value) override
    {
        events.push_back({event, value});
    }
    std::vector<std::pair<int32_t, orvia::Variant>> events;
};

class RecordingSound : public orvia::IAlarmSound
{
public:
    bool PlayAsync(const QString& fileName) override
    {
        played.push_back(fileName);
        return true;
    }
    std::vector<QString> played;
};

TEST(ClockTimer, MakesTheValueOfItsKind)
{
    struct Case { int32_t kind; const char* defaultText; } cases[] = {
        {CWindow2D::kTimerUp, " 0:00"}, {CWindow2D::kTimerDown, "99:59"},
    };
    for (const Case& c : cases) {
        CClockTimer timer(c.kind);
        EXPECT_EQ(timer.GetTypeId(), orvia::ptype::ClockTimer);
        ASSERT_EQ(timer.SetDefaultFormat(), 0);
        EXPECT_EQ(timer.Value().Format().GetPattern(), "mm:ss");
        ASSERT_EQ(timer.SetStartValue(""), 0);
        timer.Value().Reset();
        EXPECT_EQ(timer.Value().GetText(false), c.defaultText);
    }
    CClockTimer clock(-1);
    EXPECT_EQ(clock.GetKind(), CWindow2D::kClock);
    ASSERT_EQ(clock.SetDefaultFormat(), 0);
    EXPECT_EQ(clock.Value().Format().GetOutputFormat(), "%I:%M");
    EXPECT_EQ(clock.GetRefreshMs(), 250);
}

TEST(ClockTimer, ABadFormatIsRefusedAndTheOldOneKept)
{
    CClockTimer timer(CWindow2D::kTimerUp);
    ASSERT_EQ(timer.SetFormat("ss.ff"), 0);
    EXPECT_EQ(timer.GetRefreshMs(), 2);
    EXPECT_EQ(timer.SetFormat("ss.f.f"), -1);
    EXPECT_EQ(timer.SetFormat(std::string(300, 's')), -1);
    EXPECT_EQ(timer.Value().Format().GetPattern(), "ss.ff");
}

TEST(ClockTimer, ActionsDriveTheStateFlags)
{
    ClockOnScene on(CWindow2D::kTimerUp);
    CClockTimer& clock = *on.clock;
    ASSERT_EQ(clock.SetFormat("mm:ss"), 0);
    clock.DoAction(A::kStart, 0.0);
    EXPECT_TRUE(clock.IsRunning());
    EXPECT_TRUE(clock.IsLive());
    EXPECT_TRUE(clock.IsVisible());
    clock.DoAction(A::kToggleStart, 0.0);
    EXPECT_FALSE(clock.IsRunning());
    EXPECT_FALSE(clock.IsLive());
    clock.DoAction(A::kHide, 0.0);
    EXPECT_FALSE(clock.IsVisible());
    EXPECT_TRUE(clock.IsHidden());
    clock.DoAction(A::kToggleShow, 0.0);
    EXPECT_TRUE(clock.IsVisible());
    EXPECT_FALSE(clock.IsHidden());
    clock.DoAction(A::kToggleAnim, 0.0);
    EXPECT_EQ(clock.GetAnimState(), CClockTimer::kAnimatingIn);
    EXPECT_TRUE(clock.IsAnimating());
    clock.DoAction(A::kToggleAnim, 0.0);  // animating: nothing
    EXPECT_EQ(clock.GetAnimState(), CClockTimer::kAnimatingIn);
    for (int i = 0; i < 4; ++i)
        clock.StepOwnAnimation(3);
    EXPECT_EQ(clock.GetAnimState(), CClockTimer::kAnimInDone);
    EXPECT_FALSE(clock.IsAnimating());
    clock.DoAction(A::kToggleAnim, 0.0);
    EXPECT_EQ(clock.GetAnimState(), CClockTimer::kAnimatingOut);
    clock.DoAction(99, 0.0);
    EXPECT_EQ(clock.GetAction(12), nullptr);
    ASSERT_NE(clock.GetAction(11), nullptr);
    EXPECT_EQ(clock.GetAction(11)->GetAction(), 11);
}

TEST(ClockTimer, ToggleSplitFreezesTheTextAndResumesWithoutRestarting)
{
    ClockOnScene on(CWindow2D::kTimerUp);
    CClockTimer& clock = *on.clock;
    ASSERT_EQ(clock.SetFormat("mm:ss"), 0);
    clock.CountOutputFields(1, 50, 1);
    clock.DoAction(A::kStart, 0.0);
    clock.CountOutputFields(5 * 50, 50, 1);
    clock.UpdateText(false);
    EXPECT_EQ(clock.GetLastText(), QStringLiteral(" 0:05"));
    clock.DoAction(A::kToggleSplit, 0.0);
    EXPECT_FALSE(clock.IsLive());
    clock.CountOutputFields(3 * 50, 50, 1);
    clock.RequestTextUpdate();
    EXPECT_EQ(clock.GetLastText(), QStringLiteral(" 0:05"));
    clock.DoAction(A::kToggleSplit, 0.0);
    EXPECT_TRUE(clock.IsLive());
    clock.UpdateText(false);
    EXPECT_EQ(clock.GetLastText(), QStringLiteral(" 0:08"));
}

// The window's characters as text.
QString WindowText(CClockTimer& clock)
{
    QString text;
    const CMyElementOL& list = clock.LegacyWindow().DisplayData().ElementList();
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        if (list.At(i)->Kind() == orvia::engine2d::kElementCharacter) {
            const char32_t code = static_cast<const CMyCharObj*>(list.At(i))->Code();
            text += QString::fromUcs4(&code, 1);
        }
    }
    return text;
}

// Every change of the time reaches the window, a copy of a text shown keeps
// its value through the changes after it (the text is made in buffers taken
// in turn), a literal beyond ASCII comes through the local code page, and
// the stored justification stays the window's.
TEST(ClockTimer, TheTextShownFollowsEveryChange)
{
    ClockOnScene on(CWindow2D::kTimerUp);
    CClockTimer& clock = *on.clock;
    ASSERT_EQ(clock.SetFormat("mm:ss"), 0);
    clock.SetJustify(3);
    clock.CountOutputFields(1, 50, 1);
    clock.DoAction(A::kStart, 0.0);
    clock.CountOutputFields(50, 50, 1);
    clock.UpdateText(false);
    const QString first = clock.GetLastText();
    EXPECT_EQ(first, QStringLiteral(" 0:01"));
    for (int32_t second = 2; second <= 4; ++second) {
        clock.CountOutputFields(50, 50, 1);
        clock.UpdateText(false);
        EXPECT_EQ(clock.GetLastText(), QStringLiteral(" 0:0%1").arg(second));
        EXPECT_EQ(WindowText(clock), clock.GetLastText());
        EXPECT_EQ(clock.LegacyWindow().DisplayData().DefaultJustification(), 3);
    }
    EXPECT_EQ(first, QStringLiteral(" 0:01"));

    ClockOnScene other(CWindow2D::kTimerUp);
    CClockTimer& accented = *other.clock;
    ASSERT_EQ(accented.SetFormat("\"T\xC3\xA9 \" ss"), 0);
    accented.CountOutputFields(1, 50, 1);
    accented.DoAction(A::kStart, 0.0);
    accented.CountOutputFields(50, 50, 1);
    accented.UpdateText(false);
    EXPECT_TRUE(accented.GetLastText().startsWith(QString::fromUtf8("T\xC3\xA9"))) << accented.GetLastText().toStdString();
    EXPECT_EQ(WindowText(accented), accented.GetLastText());
}

// A stopped timer enters a frame with the value it holds then: the enable of
// the frame (the node's pass, or the primitive's own enable) makes its text
// first, unless its output is busy drawing or a Hide action hid it.
TEST(ClockTimer, AStoppedTimerTakesItsValueWhenEnabled)
{
    struct Case
    {
        const char* how;
        bool busy;
        bool throughNode;
        bool hidden;
    };
    const Case cases[] = {
        {"the node's pass", false, true, false},
        {"the primitive's enable", false, false, false},
        {"a busy output", true, true, false},
        {"hidden by its Hide action", false, false, true},
    };
    for (const Case& c : cases) {
        ClockOnScene on(CWindow2D::kTimerUp);
        CClockTimer& clock = *on.clock;
        orvia::test::FakeSceneOutput output;
        output.renderBusy = c.busy;
        on.scene.SetDefaultFrameBuffer(&output);
        ASSERT_EQ(clock.SetFormat("mm:ss"), 0);
        clock.Show(true);
        const QString stale = clock.GetLastText();
        ASSERT_FALSE(stale.isEmpty());
        ASSERT_EQ(clock.SetStartValue("01:30"), 0);
        clock.Value().Reset();
        const QString held = QString::fromStdString(clock.Value().GetText(false));
        ASSERT_NE(held, stale);
        ASSERT_EQ(clock.GetLastText(), stale) << c.how;
        if (c.hidden)
            clock.DoAction(A::kHide, 0.0);
        if (c.throughNode) {
            EXPECT_TRUE(on.node->UpdateEnable(clock.GetRenderPassMask(), 0, 0, true, false, false)) << c.how;
        } else {
            CPrimitive& primitive = clock;
            primitive.Enable(0);
        }
        EXPECT_EQ(clock.GetLastText(), c.busy || c.hidden ? stale : held) << c.how;
        on.scene.SetDefaultFrameBuffer(nullptr);
    }
}

// The time a timer shows follows its value: its changes are no edits of the
// window and leave nothing to undo (an edit of its text still does), and the
// same value shown again changes nothing.
TEST(ClockTimer, ItsTextChangesMakeNoUndoSteps)
{
    ClockOnScene on(CWindow2D::kTimerUp);
    CClockTimer& clock = *on.clock;
    ASSERT_EQ(clock.SetFormat("mm:ss"), 0);
    clock.CountOutputFields(1, 50, 1);
    clock.DoAction(A::kStart, 0.0);
    const uint64_t start = clock.LegacyWindow().DisplayData().ContentVersion();
    for (int32_t second = 1; second <= 3; ++second) {
        clock.CountOutputFields(50, 50, 1);
        clock.UpdateText(false);
    }
    EXPECT_EQ(clock.GetLastText(), QStringLiteral(" 0:03"));
    EXPECT_NE(clock.LegacyWindow().DisplayData().ContentVersion(), start);
    EXPECT_FALSE(clock.LegacyWindow().DLObject().CanUndo());
    const uint64_t shown = clock.LegacyWindow().DisplayData().ContentVersion();
    clock.UpdateText(false);
    EXPECT_EQ(clock.LegacyWindow().DisplayData().ContentVersion(), shown);
    clock.LegacyWindow().DLObject().SetWideText(QStringLiteral("edited"));
    EXPECT_TRUE(clock.LegacyWindow().DLObject().CanUndo());
}

TEST(ClockTimer, NamesTakenInTheSceneAreMadeUnique)
{
    {
        ClockOnScene on(CWindow2D::kClock, QStringLiteral("Clock 1"));
        on.AddNamed(QStringLiteral("Clock 1"));
        on.AddNamed(QStringLiteral("Clock 2"));
        on.clock->EnsureUniqueName();
        EXPECT_EQ(on.node->GetNodeName(), QStringLiteral("Clock 3"));
    }
    {
        ClockOnScene on(CWindow2D::kClock, QStringLiteral("Clock 1"));
        on.AddNamed(QStringLiteral("Clock 1"));
        on.clock->EnsureUniqueName();
        EXPECT_EQ(on.node->GetNodeName(), QStringLiteral("Clock 2"));
    }
    {
        ClockOnScene on(CWindow2D::kTimerUp, QStringLiteral("Score"));
        on.AddNamed(QStringLiteral("Score"));
        on.clock->EnsureUniqueName();
        EXPECT_EQ(on.node->GetNodeName(), QStringLiteral("Score (2)"));
    }
    {
        ClockOnScene on(CWindow2D::kTimerUp, QStringLiteral("Alone"));
        on.clock->EnsureUniqueName();
        EXPECT_EQ(on.node->GetNodeName(), QStringLiteral("Alone"));
    }
}

TEST(ClockTimer, NotificationsAreKeptOnceAndFireEventTwentySixWithTheirId)
{
    RecordingEvents events;
    orvia::ScopedService<orvia::IPluginEvents> installed(&events);
    CClockTimer timer(CWindow2D::kTimerUp);
    const auto first = timer.AddNotification(30);
    const auto again = timer.AddNotification(30);
    EXPECT_EQ(first.id, again.id);
    EXPECT_EQ(first.milliseconds, 1001);
    EXPECT_EQ(timer.GetNotifications().size(), 1u);
    const auto second = timer.AddNotification(60);
    timer.FireDueNotifications(1500);
    timer.FireDueNotifications(1600);
    ASSERT_EQ(events.events.size(), 1u);
    EXPECT_EQ(events.events[0].first, CClockTimer::kNotificationEvent);
    EXPECT_EQ(events.events[0].second.Type(), orvia::VT_I4);
    EXPECT_EQ(events.events[0].second.Int64(), first.id);
    timer.RemoveNotification(first.id);
    ASSERT_EQ(timer.GetNotifications().size(), 1u);
    EXPECT_EQ(timer.GetNotifications()[0].id, second.id);
}

TEST(ClockTimer, TheAlarmSoundPlaysOncePerRun)
{
    RecordingSound sound;
    orvia::ScopedService<orvia::IAlarmSound> installed(&sound);
    ClockOnScene on(CWindow2D::kTimerDown, QStringLiteral("Shot clock"));
    CClockTimer& clock = *on.clock;
    ASSERT_EQ(clock.SetFormat("ss"), 0);
    ASSERT_EQ(clock.SetStartValue("2"), 0);
    clock.SetAlarm(QStringLiteral("/sounds/horn.wav"), CClockTimer::kAlarmSound);
    clock.Reset();
    clock.CountOutputFields(1, 50, 1);
    clock.DoAction(A::kStart, 0.0);
    for (int field = 0; field < 200; ++field) {
        clock.CountOutputFields(1, 50, 1);
        clock.UpdateText(false);
    }
    EXPECT_FALSE(clock.IsRunning());
    EXPECT_EQ(sound.played.size(), 1u);
    clock.DoAction(A::kReset, 0.0);
    clock.DoAction(A::kStart, 0.0);
    for (int field = 0; field < 200; ++field) {
        clock.CountOutputFields(1, 50, 1);
        clock.UpdateText(false);
    }
    EXPECT_EQ(sound.played.size(), 2u);
    EXPECT_EQ(clock.GetAlarmText(), QStringLiteral("/sounds/horn.wav"));
}

TEST(ClockTimer, AlarmTexts)
{
    orvia::test::FakeClockGpi gpi;
    gpi.pinTypes[4] = 2;
    orvia::ScopedService<orvia::IClockTimerGpi> installed(&gpi);
    CClockTimer timer(CWindow2D::kTimerDown);
    timer.SetAlarm(QStringLiteral("GPI 4"), CClockTimer::kAlarmGpi);
    EXPECT_EQ(timer.GetAlarmText(), QStringLiteral("GPI 4"));
    EXPECT_TRUE(timer.RaiseEndAlarm());
    EXPECT_EQ(gpi.operated, (std::vector<int32_t>{4}));
    timer.SetAlarm(QStringLiteral("GPI 4x"), CClockTimer::kAlarmGpi);
    EXPECT_EQ(timer.GetAlarmText(), QString());
    EXPECT_FALSE(timer.RaiseEndAlarm());
    timer.SetAlarm(QStringLiteral("GPI 5"), CClockTimer::kAlarmGpi);
    EXPECT_EQ(timer.GetAlarmText(), QString());  // no pin 5 of type 1 or 2
}

TEST(ClockTimer, TheScenesGpiCheckAsksEveryClockForItsGlobalConflicts)
{
    // The scene's GPI check after a read: clocks answer for their bindings
    // whether or not pauses on GPI inputs are checked.
    orvia::test::FakeClockGpi gpi;
    gpi.global[5] = true;
    orvia::ScopedService<orvia::IClockTimerGpi> installed(&gpi);
    ClockOnScene on(CWindow2D::kTimerUp, QStringLiteral("Timer 2"));
    on.clock->GetAction(A::kStart)->SetGpi(5);
    orvia::PromptCollector prompts;
    on.scene.CheckGpiPauseConflicts();
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records().front().caption, QStringLiteral("Global GPI Conflict!"));
    EXPECT_EQ(prompts.Records().front().text,
              QStringLiteral("Use of GPI 5 in 'Start' action for Timer 2 may yield unexpected results"));
    // Without the GPI subsystem there is nothing to check.
    orvia::ScopedService<orvia::IClockTimerGpi> none(nullptr);
    prompts.Clear();
    on.scene.CheckGpiPauseConflicts();
    EXPECT_EQ(prompts.Count(), 0u);
}

TEST(ClockTimer, GlobalGpiConflictsGiveOneMessage)
{
    orvia::test::FakeClockGpi gpi;
    gpi.global[3] = true;
    gpi.global[4] = true;
    orvia::ScopedService<orvia::IClockTimerGpi> installed(&gpi);
    ClockOnScene on(CWindow2D::kClock, QStringLiteral("Clock 7"));
    on.clock->GetAction(A::kStop)->SetGpi(3);
    on.clock->GetAction(A::kReset)->SetGpi(4);
    orvia::PromptCollector prompts;
    EXPECT_TRUE(on.clock->CheckGlobalGpiConflicts());
    ASSERT_EQ(prompts.Count(), 1u);
    const auto record = prompts.Records().front();
    EXPECT_EQ(record.caption, QStringLiteral("Global GPI Conflict!"));
    EXPECT_EQ(record.text, QStringLiteral("Use of GPI 3 in 'Stop' action for Clock 7 may yield unexpected results"));
    on.clock->GetAction(A::kStop)->SetGpi(-1);
    on.clock->GetAction(A::kReset)->SetGpi(9);
    EXPECT_FALSE(on.clock->CheckGlobalGpiConflicts());
}

// The shown second of a 60-second count-down after `fields` fields at
// 60000/1001 fields a second, in exact integers (the first field shows the
// start value itself).
int64_t ExpectedSecond(int64_t fields)
{
    if (fields == 0)
        return 60;
    const int64_t remaining = 60 * 60000 - fields * 1001;  // in 1/60000 s
    return remaining <= 0 ? 0 : remaining / 60000;
}

TEST(ClockTimer, ACountDownAtFiftyNineNinetyFourFieldsShowsEachSecondForTheRightFields)
{
    ClockOnScene on(CWindow2D::kTimerDown, QStringLiteral("Countdown"));
    CClockTimer& clock = *on.clock;
    ASSERT_EQ(clock.SetFormat("ss"), 0);
    ASSERT_EQ(clock.SetStartValue("60"), 0);
    clock.Reset();
    clock.CountOutputFields(1, 60000, 1001);
    clock.DoAction(A::kStart, 0.0);
    std::map<QString, int64_t> shown;
    std::map<QString, int64_t> expected;
    for (int64_t field = 0; field < 3700; ++field) {
        if (field > 0)
            clock.CountOutputFields(1, 60000, 1001);
        clock.UpdateText(false);
        ++shown[clock.GetLastText()];
        ++expected[QStringLiteral("%1").arg(ExpectedSecond(field), 2)];
    }
    EXPECT_EQ(shown, expected);
    EXPECT_FALSE(clock.IsRunning());
    // Every whole second lasts 59 or 60 fields.
    for (int second = 1; second < 60; ++second)
        EXPECT_GE(shown[QStringLiteral("%1").arg(second, 2)], 59) << second;
}

TEST(ClockTimer, RecordsRoundTripThroughTheFactory)
{
    orvia::RegisterClockFlipbookAndSpacingPrimitives();
    orvia::test::FakeClockGpi gpi;
    gpi.pinTypes[5] = 1;
    orvia::ScopedService<orvia::IClockTimerGpi> installed(&gpi);
    ClockOnScene on(CWindow2D::kTimerDown, QStringLiteral("Penalty"));
    CClockTimer& clock = *on.clock;
    ASSERT_EQ(clock.SetFormat("m:ss.f"), 0);
    ASSERT_EQ(clock.SetStartValue("2:00.0"), 0);
    clock.GetAction(A::kStart)->SetKey(0x3B, true, false, false);
    clock.GetAction(A::kStop)->SetGpi(5);
    clock.SetAlarm(QStringLiteral("/sounds/buzzer.wav"), CClockTimer::kAlarmSound);
    clock.SetJustify(2);
    clock.DoAction(A::kStart, 0.0);
    const auto bytes = orvia::test::StoreWith([&](CArchive& ar) { clock.Serialize(ar); });

    std::unique_ptr<CPrimitive> made = orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Create(orvia::ptype::ClockTimer);
    auto* loaded = dynamic_cast<CClockTimer*>(made.get());
    ASSERT_NE(loaded, nullptr);
    orvia::test::LoadWith(bytes, [&](CArchive& ar) { loaded->Serialize(ar); });
    EXPECT_EQ(loaded->GetKind(), CWindow2D::kTimerDown);
    EXPECT_EQ(loaded->Value().Format().GetPattern(), "m:ss.f");
    EXPECT_DOUBLE_EQ(loaded->Value().GetStartValue(), 120.0);
    EXPECT_TRUE(loaded->GetAction(A::kStart)->IsKey(0x3B, true, false, false));
    EXPECT_EQ(loaded->GetAction(A::kStop)->GetGpi(), 5);
    EXPECT_EQ(loaded->GetAlarmText(), QStringLiteral("/sounds/buzzer.wav"));
    EXPECT_EQ(loaded->GetRefreshMs(), 25);
    // A loaded clock starts stopped.
    EXPECT_FALSE(loaded->IsRunning());
    EXPECT_FALSE(loaded->IsLive());
    EXPECT_EQ(loaded->Value().GetText(false), "2:00.0");
}

TEST(ClockTimer, DamagedRecordsRaiseTheArchiveException)
{
    CClockTimer clock(CWindow2D::kTimerUp);
    ASSERT_EQ(clock.SetFormat("mm:ss"), 0);
    const auto bytes = orvia::test::StoreWith([&](CArchive& ar) { clock.Serialize(ar); });
    // The clock's own part is the last 12 bindings and the words after the
    // value: cut anywhere in the last 300 bytes.
    for (std::size_t cut = 1; cut < 300 && cut < bytes.size(); ++cut) {
        CClockTimer damaged(CWindow2D::kTimerUp);
        EXPECT_THROW(orvia::test::LoadWith(orvia::test::RecordBytes(bytes.begin(), bytes.end() - cut),
                                           [&](CArchive& ar) { damaged.Serialize(ar); }),
                     CArchiveException)
            << cut;
    }
}

// An editing view whose context the clock may borrow: applying its view
// angle makes its context current, and taking it off releases it.
class ContextView : public orvia::ITextWindowView
{
public:
    explicit ContextView(orvia::test::RecordingGL& gl) : m_gl(gl) {}
    void Invalidate() override {}
    bool HasViewAngle() const override { return true; }
    void ApplyViewAngle(bool on) override
    {
        applied.push_back(on);
        m_gl.MakeCurrent(on ? &m_context : nullptr, nullptr);
    }
    std::vector<bool> applied;

private:
    orvia::test::RecordingGL& m_gl;
    int m_context = 0;
};

// Storing a clock caches the glyphs its format can show when it is off air
// and a GL context is there (the caller's, or the editing view's borrowed
// for the while), and leaves the window without text; on air the drawing
// thread caches them instead.
TEST(ClockTimer, StoringCachesTheFormatsGlyphsOffAirWithAContext)
{
    orvia::test::RecordingGL gl;
    gl.SetRecording(false);
    orvia::RegisterGLObjects(&gl, &gl, &gl, &gl, &gl);
    int context = 0;
    const struct
    {
        const char* what;
        bool current;
        bool view;
        bool onAir;
        bool cached;
    } cases[] = {
        {"no context", false, false, false, false},
        {"the caller's context", true, false, false, true},
        {"the view's context", false, true, false, true},
        {"on air", true, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gl.MakeCurrent(c.current ? &context : nullptr, nullptr);
        ClockOnScene on(CWindow2D::kClock);
        orvia::test::FakeSceneOutput output;
        output.playing = c.onAir;
        on.scene.SetDefaultFrameBuffer(&output);
        ContextView view(gl);
        if (c.view)
            on.clock->SetParentView(&view);
        ASSERT_EQ(on.clock->SetFormat("hh:mm:ss"), 0);
        (void)orvia::test::StoreWith([&](CArchive& ar) { on.clock->Serialize(ar); });
        const size_t cached = on.clock->LegacyWindow().DisplayData().FontCache().EntryCount();
        if (c.cached) {
            EXPECT_GE(cached, 11u) << "the ten digits and the colon";
        } else {
            EXPECT_EQ(cached, 0u);
        }
        const std::vector<bool> borrowed = c.view ? std::vector<bool>{true, false} : std::vector<bool>{};
        EXPECT_EQ(view.applied, borrowed);
        EXPECT_TRUE(on.clock->GetLastText().isEmpty());
        EXPECT_EQ(on.clock->LegacyWindow().DisplayData().ElementList().GetCount(), 0) << "no text is stored";
        on.clock->SetParentView(nullptr);
        on.scene.SetDefaultFrameBuffer(nullptr);
    }
    gl.MakeCurrent(nullptr, nullptr);
    orvia::RegisterGLObjects(nullptr, nullptr, nullptr, nullptr, nullptr);
}

} // namespace
