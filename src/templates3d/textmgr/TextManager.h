#pragma once

// C3DTextMgr: the 3D text manager every 3D template owns. It turns the
// template's text into render units (ThreeDRenderUnit): the text on air
// when the template is enabled (Load), and every text sent to the running
// template after it (Update), which follows the units already on screen
// (kind 0) or takes the place of the current one (kind 1). It moves the
// units each frame for crawls (modes 1 right, 2 left) and rolls (3 down,
// 4 up), half a step a field; lets type-on units (mode 5) type on one after
// another; fires the commands embedded in the text when their characters
// reach their trigger position; retires units that have left the window;
// and repeats the text in a loop when asked. Updates can be held back and
// released together.
//
// Files: TextManager.cpp (life, lock, load, clear, update, display, the
// held updates, flush and loop), TextManagerPlacement.cpp (where a new or
// recycled unit goes, the loop gap), TextManagerFrames.cpp (the frame
// hooks: start, draw, fire, move, retire; the trigger test).
//
// Threads: the frame hooks run on the playout thread of the frame buffer
// that shows the scene, updates and commands from the user-interface
// thread. The lock (a recursive mutex, with an atomic count of the threads
// inside) is taken before the template's own lock, never the other way
// round; no wait on the user-interface thread happens while it is held.
// Every locked operation catches C++ exceptions, logs "Caught exception in
// C3DTextMgr::<operation>" on "Main" and leaves the lock.

#include "platform/dispatch/HResult.h"
#include "templates3d/template/TemplateTextCommands.h"
#include "templates3d/textmgr/RectD.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>

class C3DTemplate;
class ThreeDRenderUnit;
struct CTextCommand;

class C3DTextMgr : public orvia::ITemplateTextCommands
{
public:
    using HRESULT = orvia::HRESULT;
    enum Mode : int32_t {
        kStatic = 0,
        kCrawlRight = 1,
        kCrawlLeft = 2,
        kRollDown = 3,
        kRollUp = 4,
        kTypeOn = 5,
    };
    enum State : int32_t { kStopped = 0, kRunning = 1, kEnding = 2 };
    // Update kinds: 1 replaces the current text in place; others append.
    static constexpr int32_t kAppendUpdate = 0;
    static constexpr int32_t kInPlaceUpdate = 1;
    // Placements of a new unit: at the origin, in the replaced one's place,
    // behind the others.
    static constexpr int32_t kPlaceOrigin = 0;
    static constexpr int32_t kPlaceInPlace = 1;
    static constexpr int32_t kPlaceBehind = 2;
    // Clear flags: wait for the characters' release; the held units too.
    static constexpr uint32_t kClearWait = 0x1;
    static constexpr uint32_t kClearPending = 0x2;
    // The hold of a "pause" without a number: indefinitely.
    static constexpr int32_t kHoldForever = 0x7FFFFFFF;
    // The hold of an "end".
    static constexpr int32_t kHoldEnd = -1;

    explicit C3DTextMgr(C3DTemplate* owner);
    ~C3DTextMgr() override;
    C3DTextMgr(const C3DTextMgr&) = delete;
    C3DTextMgr& operator=(const C3DTextMgr&) = delete;

    // ---- the lock ----
    void Lock();
    void Unlock();
    bool TryLock();
    int32_t GetBusyCount() const { return m_busy.load(); }

    // ---- units ----
    int32_t GetRenderUnitCount() const;
    ThreeDRenderUnit* GetRenderUnit(int32_t index);
    int32_t GetPendingCount() const;

    // ---- life ----
    // (Re)starts from the template's current text: mode, rate, window, loop.
    HRESULT Load();
    // Releases the units (kClearWait, kClearPending).
    HRESULT Clear(uint32_t flags);
    // A new text of the running template as a unit; it takes the commands
    // of `commands` (the chain is the manager's afterwards). E_FAIL when
    // not running or when an in-place update has nothing to replace.
    HRESULT Update(int32_t kind, std::unique_ptr<CTextCommand> commands);
    HRESULT Display(std::unique_ptr<ThreeDRenderUnit> unit);
    HRESULT Defer(std::unique_ptr<ThreeDRenderUnit> unit);
    void HoldUpdates();
    bool IsHoldingUpdates() const;
    bool ReleaseUpdates();
    // Removes the units (all, or those no longer visible) and ends the loop.
    HRESULT FlushUnits(bool all);
    void LoopOff(bool all);

    // ---- the commands the template hands on ----
    void SetHold(int32_t frames) override;
    void SetSpeed(double pixelsPerFrame) override;
    // "flush" (false) or "clear" (true).
    void Flush(bool clear) override { FlushUnits(clear); }
    void SetLoop(const orvia::RtfEvent& command) override;
    void MarkLoopStart() override;
    void SetBackgroundMargin(int32_t axis, double value) override;

    // ---- the frame hooks ----
    void PreRender(int32_t frame, int32_t field);
    void Render(int32_t frame, int32_t field);
    void PostRender(int32_t frame, int32_t field);

    // ---- state ----
    int32_t GetMode() const;
    int32_t GetState() const;
    int32_t GetHold() const;
    uint32_t GetFrame() const;
    double GetSpeed() const;
    double GetFieldSpeed() const;
    double GetLoopGap() const;
    bool IsLooping() const;
    const RectD& GetWindow() const;
    // Per frame: the travel that plays a text of `length` frames (its node's
    // length - 1) over the template's travel distance; 0 for 1 frame or less.
    double FittedSpeed(const ThreeDRenderUnit& unit, int32_t frames) const;
    // Whether a command's trigger holds for rectangle X of a unit.
    bool TriggerHolds(const CTextCommand& command, const RectD& x) const;

    struct Data;

private:
    HRESULT LoadLocked();
    HRESULT ClearLocked(uint32_t flags);
    HRESULT DisplayLocked(std::unique_ptr<ThreeDRenderUnit> unit);
    void ProcessPendingUnits();
    void LoopOffLocked(bool all);
    std::unique_ptr<ThreeDRenderUnit> MakeUnit(bool isStatic, std::unique_ptr<CTextCommand> commands);
    void ReleaseUnit(ThreeDRenderUnit* unit);
    void ReadGap();
    HRESULT AddUnit(std::unique_ptr<ThreeDRenderUnit> unit, int32_t placement);
    void Place(ThreeDRenderUnit* unit, int32_t placement);
    // True: append; false: insert behind the loop's last unit.
    bool PlaceInLoop(ThreeDRenderUnit* unit, int32_t placement);
    void PlaceRecycled(ThreeDRenderUnit* unit);
    void RecomputeLoopGap();
    std::array<double, 2> AlignmentOffset(const ThreeDRenderUnit& unit) const;
    bool IsUnitVisible(const ThreeDRenderUnit& unit) const;
    bool HasUnitExited(const ThreeDRenderUnit& unit) const;
    void FireCommands(ThreeDRenderUnit* unit);
    void Move(ThreeDRenderUnit* unit, int32_t field);
    bool IsMovingMode() const;
    bool MovesAlongX() const;
    void LogException(const char* operation) const;

    C3DTemplate* m_pTemplate;
    mutable std::recursive_mutex m_cs;   // guards the units, the loop and every field in m_state
    std::atomic<int32_t> m_busy{0};
    std::unique_ptr<Data> m_state;
};
