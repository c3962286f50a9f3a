#pragma once

// LoopBreakHook: the operator's way out of an endless loop. While an
// endless loop plays, the hook is installed (each arming counts one use);
// Shift+Escape, arriving on the user-interface thread, removes it and shows
// "Infinite loop ended" on the main window's status line. The loop notices
// the removal at its next end frame and plays on. Escape without Shift, and
// every other key, pass on.
//
// Process-wide, as the key board is; the state is atomic (the playout
// thread reads it, the user-interface thread clears it).

#include "platform/services/ServiceSlot.h"

#include <atomic>
#include <cstdint>

namespace orvia {

class LoopBreakHook
{
public:
    static constexpr int32_t kVirtualKeyEscape = 27;

    // The process's hook when none is installed (ServiceOrDefault<LoopBreakHook>()).
    static std::unique_ptr<LoopBreakHook> MakeProcessDefault();

    void Install();
    bool IsInstalled() const { return m_useCount.load() > 0; }
    int32_t GetUseCount() const { return m_useCount.load(); }
    void Remove() { m_useCount.store(0); }
    // True when the key broke the loop (it then goes no further).
    bool HandleKey(int32_t virtualKey, bool shiftHeld);

private:
    LoopBreakHook() = default;

    std::atomic<int32_t> m_useCount{0};
};

} // namespace orvia
