#pragma once

// CClockTimer: a text window (primitive type 16) whose text the program
// makes: the time of day (kind 3, clock), or elapsed time counting up
// (kind 4) or down (kind 5). It owns a value (CClockValue, CTimerUpValue or
// CTimerDownValue) that owns the format, twelve action bindings (keys and
// GPI inputs), time notifications and the down timer's end alarm, and a
// small state machine of flags driven by actions.
//
// Time: a clock reads the wall clock once per frame and formats the whole
// text from that one reading. A timer counts the fields of the output it
// plays on (CFieldTimeBase), so its text changes on the right field at every
// rate; off air it follows the monotonic clock.
//
// The class spreads over ClockTimer.cpp (construction, flags, actions,
// names), ClockTimerText.cpp (time base, text and drawing),
// ClockTimerAlarm.cpp (notifications, end alarm, GPI) and
// ClockTimerRecord.cpp (the record after the text window's).
//
// Threads: actions arrive on the user-interface thread and on playout
// threads. The flag word and the own animation's counters are atomics; the
// notifications are guarded by `m_notificationsLock`; the process-wide
// global-timer map and notification id counter have their own locks.

#include "objects2d/clocks/ClockTimerAction.h"
#include "objects2d/clocks/ClockTimerOwner.h"
#include "objects2d/clocks/ClockTimerValue.h"
#include "objects2d/clocks/FieldTimeBase.h"
#include "scene/ports/SceneGraphRoles.h"
#include "text/window/Window2D.h"

#include <QString>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class CTransformation;

namespace orvia {

// What the process-wide map keeps of a running global timer: the reference
// time its counting last started at, and the value it counted from then.
struct GlobalTimerStart
{
    double reference = 0.0;
    double value = 0.0;
};

struct CClockTimerNotification
{
    int32_t milliseconds = 0;
    int32_t id = 0;
    bool fired = false;
};

// The default bindings new clocks copy (kept by the clock/timer property page).
using ClockTimerActionDefaults = std::array<CClockTimerAction, CClockTimerAction::kActionCount>;

} // namespace orvia

class CClockTimer : public CWindow2D,
                    public orvia::IClockTimerOwner,
                    public orvia::ILiveObjectSceneRole,
                    public orvia::IClockGpiSceneRole
{
public:
    enum Flag : uint32_t {
        kShown = 0x1,
        kRunning = 0x2,
        kLive = 0x4,
        kAnimating = 0x8,
        kUpdateRequested = 0x10,
        kHiddenByAction = 0x20,
        // The value counts on from a value given to it (ApplyStartValue)
        // rather than from its own start value, until Reset.
        kStartApplied = 0x40,
    };
    enum AnimState : int32_t {
        kAnimNone = 0,
        kAnimatingIn = 1,
        kAnimInDone = 2,
        kAnimatingOut = 3,
        kAnimOutDone = 4,
    };
    enum AlarmKind : int32_t {
        kAlarmNone = 0,
        kAlarmSound = 1,
        kAlarmGpi = 2,
    };
    // The event broadcast when a notification fires (its id as VT_I4).
    static constexpr int32_t kNotificationEvent = 26;
    static constexpr uint32_t kRecordVersion = 6;
    static constexpr int32_t kDefaultJustify = 3;
    static const char* const kMaintainBaselineProperty;  // "Maintain Baseline"
    static const char* const kJustifyProperty;           // "_Justify"
    static const char* const kGlobalTimerProperty;       // "Global Timer"
    static const char* const kLiteralFormatProperty;     // "_Literal Format"

    // A clock of `kind` (3, 4 or 5; -1 is taken as 3) whose bindings copy
    // `defaults` when given.
    explicit CClockTimer(int32_t kind = kClock, const orvia::ClockTimerActionDefaults* defaults = nullptr);
    ~CClockTimer() override;

    // Registers the maker of type 16 with the primitive factory.
    static void RegisterType();

    // ---- Primitive and window overrides
    void Render(CAnimationState* state, const int32_t* frame, int32_t field) override;
    // A clock that is neither live, nor asked for its text, nor hidden by an
    // action makes it from the value before the window is enabled (unless
    // its output is busy drawing),
    // so that a stopped clock enters a frame with the value it holds now.
    void Enable(int32_t argument) override;
    void EnableWithState(CAnimationState* state) override;
    void Serialize(CArchive& ar) override;
    void Refresh() override;
    bool HasDynamicText() const override;
    void SetJustify(int32_t justification) override;
    void SetBackgroundImage(CPrimitive* image) override;
    bool CreateLegacyWindow(orvia::ITextWindowView* parent, const Point32* size, int32_t ignored) override;

    // ---- Kind, value and format
    // Makes the value for kind 3 (clock), 4 (up) or 5 (down); others: false.
    bool SetValueKind(int32_t kind);
    orvia::CClockTimerValue& Value() { return *m_pValue; }
    const orvia::CClockTimerValue& Value() const { return *m_pValue; }
    // Installs a format pattern: 0, or -1 with the old format kept.
    int32_t SetFormat(const std::string& pattern);
    // "0hh:mm" for clocks, "mm:ss" for timers.
    int32_t SetDefaultFormat();
    // The default format of kind 3 ("0hh:mm"), 4 or 5 ("mm:ss"), with the
    // refresh half-period of the value; false for another kind or a format
    // the value refuses (the old one then stays). On a canvas view in LIVE
    // mode the clock then shows its text and starts.
    bool SetKindFormat(int32_t kind);
    std::string GetFieldText() { return m_pValue->GetFieldText(); }
    int32_t SetStartValue(const std::string& text) { return m_pValue->SetStartValue(text); }
    int32_t GetRefreshMs() const { return m_nRefreshMs; }

    // ---- Actions and state
    void DoAction(int32_t action, double time);
    // The scene's stop of the text window (no argument) stays the window's.
    using CWindow2D::Stop;
    void Start(double time);
    void Stop(double time);
    int32_t StopAndClear();
    void Reset();
    // Starts the timer counting on from a given value: a global timer whose
    // name is in the process-wide map from the value kept there (another
    // message's timer of that name runs), else from `startValue` when it is
    // not 0, else from its own start value. The message's own start value
    // stays as stored; Reset returns to it. A timer that counts already
    // keeps its value. A global timer's value goes into the map. An
    // inactive timer (see IsActive) is started again even while it counts.
    void ApplyStartValue(double startValue);
    // The primitive's own visible switch, as the editor sets it ("active"),
    // apart from the clock's shown state that its actions change.
    bool IsActive();
    bool IsStartApplied() const { return HasFlag(kStartApplied); }
    void Show(bool show);
    void Hide();
    // The clock's own in and out animations: transformations of its node
    // named "Clock In" and "Clock Out" (made by records older than version
    // 6, or by the editor). Anim In / Anim Out make one of them the node's
    // active transformation (when the node has it) and play it from its
    // first frame on the clock's own counter.
    static const char* const kAnimInName;   // "Clock In"
    static const char* const kAnimOutName;  // "Clock Out"
    // Nothing while the node's scene plays on air. Switching between the two
    // copies the keys at their meeting point first (CopyInOutKeys).
    void AnimIn();
    void AnimOut();
    // With `in`, the keys of "Clock Out" at its first frame are set on the
    // last frame of "Clock In"; without, the keys of "Clock In" at its last
    // frame on the first frame of "Clock Out". False without both
    // animations or when a key could not be set.
    bool CopyInOutKeys(bool in);
    // Steps the own in/out animation by one frame (`fields` 2 per frame in
    // field mode) and completes it after its length.
    void StepOwnAnimation(int32_t length);
    // The own animation's transformation on the node (the one the last
    // Anim In / Anim Out chose), or null.
    CTransformation* OwnAnimation() const;
    // The frame of the own animation that is shown now (absolute), or -1
    // while no own animation plays or holds its end.
    int32_t OwnAnimationFrame() const;
    bool IsVisible() override;
    bool IsRunning() const override { return HasFlag(kRunning); }
    bool IsLive() const { return HasFlag(kLive); }
    bool IsAnimating() const override { return HasFlag(kAnimating); }
    bool IsUpdateRequested() const { return HasFlag(kUpdateRequested); }
    bool IsHidden() const { return HasFlag(kHiddenByAction); }
    uint32_t GetClockFlags() const { return m_nFlags.load(); }
    void ClearFlags() { m_nFlags.store(0); }
    int32_t GetAnimState() const { return m_nAnimState.load(); }
    orvia::CClockTimerAction* GetAction(int32_t index);
    bool IsGlobalTimer();
    void SetMaintainBaseline(bool maintain);
    bool GetMaintainBaseline() const { return m_bMaintainBaseline; }
    // Gives the node a name no other node of its scene has.
    void EnsureUniqueName();

    // ---- Time and text
    // The output showed `fields` more fields at `numerator / denominator`
    // fields a second (the render pass calls it once per new field).
    void CountOutputFields(int64_t fields, int64_t numerator, int64_t denominator);
    orvia::CFieldTimeBase& TimeBase() { return m_timeBase; }
    // Sets the update request; makes the text when live or requested.
    void RequestTextUpdate();
    // Makes the text from the value and gives it to the window when it
    // changed; `update` ticks the value first.
    void UpdateText(bool update);
    const QString& GetLastText() const { return m_bstrLastText; }
    // The characters the text can contain, set as the window's text and,
    // off air with a GL context (the caller's or the editing view's), their
    // glyphs cached, so that a new second on air draws from the cache; then
    // the text is cleared. On air the drawing thread caches them itself.
    void PrecacheGlyphs();
    // The clock is on air: its frame buffer plays, or the output's play
    // loop runs its scene.
    bool IsOnAir() const;

    // ---- The play's updates (ILiveObjectSceneRole)
    // A play starts (frame 0 or above): the fields of the output are counted
    // afresh from the next one drawn; it ended (-1): the time follows the
    // monotonic clock again.
    void UpdateToFrame(int32_t frame) override;
    // A live clock or timer makes its text for the frame about to draw;
    // true when it is live.
    bool UpdateFrameObject() override;

    // ---- Notifications and alarm
    orvia::CClockTimerNotification AddNotification(int32_t frames);
    void RemoveNotification(int32_t id);
    void FireDueNotifications(int32_t milliseconds) override;
    std::vector<orvia::CClockTimerNotification> GetNotifications() const;
    void SetAlarm(const QString& text, int32_t kind);
    QString GetAlarmText() const;
    void SetAlarmGpi(int32_t gpi) { m_nAlarmGpi = gpi; }
    // The end alarm's parts: its GPI (-1 none), whether it sounds, its sound file.
    int32_t GetAlarmGpi() const { return m_nAlarmGpi; }
    bool IsAlarmSound() const { return m_bAlarmIsSound; }
    const QString& GetAlarmSound() const { return m_strAlarmSound; }
    bool RaiseEndAlarm() override;
    bool CheckGlobalGpiConflicts() override;
    void ReleaseActionGpis();
    // Assigns each action's GPI input to this clock's node with the GPI manager.
    void AssignActionGpis();

    // ---- Global timers (process-wide, keyed by node name + "TimerStartValue")
    static void StoreGlobalStart(const QString& nodeName, const orvia::GlobalTimerStart& start);
    static bool FindGlobalStart(const QString& nodeName, orvia::GlobalTimerStart* start);
    static void RemoveGlobalStart(const QString& nodeName);

    // ---- IClockTimerOwner
    void StopFromValue() override { Stop(0.0); }
    double TimerNow() override { return m_timeBase.Now(); }
    int64_t WallClockNow() override;
    std::string GetLiteralFormatProperty() const override;
    void SetLiteralFormatProperty(const std::string& literal) override;

private:
    bool HasFlag(uint32_t flag) const { return (m_nFlags.load() & flag) != 0; }
    void SetFlags(uint32_t flags) { m_nFlags.fetch_or(flags); }
    void ClearFlag(uint32_t flags) { m_nFlags.fetch_and(~flags); }
    void SetWideText(const QString& text);
    void RequestRedraw();
    void TextBeforeEnable();
    QString NodeName() const;
    // The clock's output shows a canvas view in LIVE mode: what it edits
    // plays as it changes.
    bool IsOnLiveCanvas();
    int32_t GetStoredJustify();
    // Whether the window is justified as SetJustify (justify) leaves it.
    bool IsJustifiedAs(int32_t justify);
    // The value's text as shown: ASCII widened into the next buffer in turn,
    // other bytes converted from the local code page.
    QString ShownText(const std::string& formatted);
    void SerializeOwn(CArchive& ar);
    void LoadOwn(CArchive& ar);
    // Versions 1 to 5: the in/out byte and the animation's transformation record.
    void LoadOldAnimation(CArchive& ar);
    void ActivateOwnAnimation(bool in);
    // False while the scene plays on air; copies the keys on a switch.
    bool MayStartOwnAnimation(bool in);
    void AfterLoad();

    std::vector<orvia::CClockTimerNotification> m_aNotifications;
    mutable std::mutex m_notificationsLock;  // guards m_aNotifications
    bool m_bMaintainBaseline = false;
    std::unique_ptr<orvia::CClockTimerValue> m_pValue;
    bool m_bAnimInActive = true;
    std::array<std::unique_ptr<orvia::CClockTimerAction>, orvia::CClockTimerAction::kActionCount> m_apActions;
    std::atomic<uint32_t> m_nFlags{0};
    std::atomic<int32_t> m_nAnimState{kAnimNone};
    std::atomic<int32_t> m_nAnimFrame{0};
    std::atomic<int32_t> m_nAnimField{2};
    int32_t m_nRefreshMs = 500;
    QString m_bstrLastText;
    std::string m_lastFormattedText; // the value's text that m_bstrLastText was made from
    // Buffers for the text shown: a change writes into one that no copy of
    // an earlier text still shares, so it allocates nothing.
    std::array<QString, 3> m_shownBuffers;
    QString m_strAlarmSound;
    bool m_bAlarmIsSound = false;
    std::atomic<bool> m_bSoundPlayed{false};
    int32_t m_nAlarmGpi = -1;
    orvia::CFieldTimeBase m_timeBase;
    // The last (frame, field) counted, so a field drawn twice counts once.
    int64_t m_lastCountedField = INT64_MIN;
    int64_t m_lastWallClockFrame = INT64_MIN;
    int64_t m_wallClock = 0;
};
