#include "scene/control/LoopBreakHook.h"

#include "scene/ports/MainFrameStatus.h"

namespace orvia {

std::unique_ptr<LoopBreakHook> LoopBreakHook::MakeProcessDefault()
{
    return std::unique_ptr<LoopBreakHook>(new LoopBreakHook());
}

void LoopBreakHook::Install()
{
    m_useCount.fetch_add(1);
}

bool LoopBreakHook::HandleKey(int32_t virtualKey, bool shiftHeld)
{
    if (virtualKey != kVirtualKeyEscape || !shiftHeld || !IsInstalled()) {
        return false;
    }
    Remove();
    ShowMainFrameStatus(QStringLiteral("Infinite loop ended"));
    return true;
}

} // namespace orvia
