#pragma once

// CClockTimerControl: the control centre of the clocks and timers of the
// editor's messages (the clock/timer page's services without its window):
// the twelve global action bindings ("All Timers"), an action performed on
// one clock/timer or on all of them with one time stamp, the key rule that
// turns a key press into actions, and the global bindings kept with a
// message ("_Timer <action>" settings of its scene).
//
// The clocks and timers it serves are those of the scenes the editor shows:
// the canvas document's current scene and the messages on the outputs'
// air. An action on a clock runs under its scene's lock (the lock the
// scene's drawing takes), so a clock on air changes between two frames.
//
// Key rule: while the selection is not "nothing", a press is offered to the
// global bindings in action order (the first whose key and modifiers match
// runs on the selection), then to each clock's own bindings (the first match
// of each clock runs on that clock); every clock with a match is served, and
// a press that ran anything goes no further. Shift, Ctrl and Alt alone never
// match (their own key is no binding).
//
// Installed as the IClockTimerDialog service by the application.
// User-interface thread only.

#include "document/ports/ClockTimerDialog.h"
#include "objects2d/clocks/ClockTimerAction.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class CArchive;
class CClockTimer;
class CTimelineDoc;
class CNode;
class CSceneGraph;

namespace orvia {

class CClockTimerControl : public IClockTimerDialog
{
public:
    // What the selection names besides one clock.
    enum class Selection { kNothing, kAllTimers, kOne };

    CClockTimerControl();

    // The global binding of action 0..11 (null for another number).
    CClockTimerAction* GetGlobalAction(int32_t action);
    // The selection the key rule and a null node act on ("All Timers" at first).
    void SelectAllTimers() { m_selection = Selection::kAllTimers; m_selected = nullptr; }
    void SelectNothing() { m_selection = Selection::kNothing; m_selected = nullptr; }
    void Select(CNode* node) { m_selection = Selection::kOne; m_selected = node; }
    Selection GetSelection() const { return m_selection; }

    // The clocks and timers served now, in scene order (the canvas's first).
    std::vector<CNode*> ClockNodes() const;

    // The twelve "_Timer <action>" settings declared as integer properties
    // (default 0) of the program's property definitions; how many were
    // declared (0 without the definitions).
    int32_t RegisterTimerActionProperties();

    // A clock/timer message file: its version (16-bit), its mark (16-bit,
    // kClockTimerMark), from version 2 on the document's highest clock and
    // timer numbers (32-bit each), then the node stream of its clocks and
    // timers. Reading applies the two numbers of a version-2 file first;
    // only a file with the mark adds its nodes to the canvas's current
    // scene. 0 read; -1 without a scene, for another mark, or a file that
    // cannot be read (short, or a bad node stream: the nodes read before the
    // fault stay). The caller announces the change to the views.
    static constexpr uint16_t kClockTimerMark = 0x1200;
    static constexpr uint16_t kClockTimerVersion = 2;
    int32_t ReadClockTimerMessage(const QString& path);
    // The same from an open archive into the document's current scene.
    static int32_t ReadClockTimerArchive(CArchive& ar, CTimelineDoc& document);
    // The clocks and timers of the canvas's current scene written as a
    // clock/timer message file (version 2, with their descendants). 0
    // written; -1 without a scene or a clock, or when the file cannot be
    // written (an old file of that name is left as it was).
    int32_t WriteClockTimerMessage(const QString& path);
    static int32_t WriteClockTimerArchive(CArchive& ar, CTimelineDoc& document);
    // Whether the canvas's current scene holds a clock or timer to write.
    bool HasClocksToWrite() const;

    // ---- IClockTimerDialog ----
    void SaveTimerSlots(CSceneGraph* scene) override;
    void RestoreTimerSlots(CSceneGraph* scene) override;
    void Refresh() override;
    bool PerformAction(int32_t action, CNode* node) override;
    bool PerformActionOnAllTimers(int32_t action) override;
    bool HandleKey(uint16_t key, bool ctrl, bool alt, bool shift) override;

private:
    // Runs the action on the clock of `node` at `time` under its scene's lock.
    static bool RunOn(CNode& node, int32_t action, double time);
    static CClockTimer* ClockOf(CNode* node);
    // The first action of `bindings` bound to the key, or -1.
    template <class Bindings>
    static int32_t BoundAction(const Bindings& bindings, uint16_t key, bool ctrl, bool alt, bool shift);

    std::array<CClockTimerAction, CClockTimerAction::kActionCount> m_global;
    Selection m_selection = Selection::kAllTimers;
    CNode* m_selected = nullptr; // a node of a served scene, checked before use
};

} // namespace orvia
