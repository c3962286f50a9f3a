#include "ui/CanvasCommandForwarding.h"

#include <algorithm>
#include <array>

namespace orvia::ui {

namespace {

// Commands posted under another id.
struct Renamed
{
    uint32_t command;
    uint32_t posted;
};

constexpr std::array<Renamed, 6> kRenamed = {{
    {kCmdRenderSceneToOutput, kCmdRenderSceneToOutput},
    {kCmdEditSceneOnOutput, kCmdRenderSceneToOutput},
    {kCmdTransferSceneToOutput, kCmdTransferSceneToOutput},
    {kCmdSendSceneToOutput, kCmdTransferSceneToOutput},
    {kCmdSwapOutput, kCmdSwapOutput},
    {kCmdSwapOutputChannels, kCmdSwapOutput},
}};

// Commands posted with their own id: the preview channels and the edit
// buttons of the four frame buffers, the output keys, justification.
constexpr std::array<uint32_t, 20> kOwnId = {
    3400,  3401,  3402,  3403,  40055, 40056, 40057, 40058, // preview channel 1-4, Edit FB1-FB4
    33122, 41133, 33127, 33121, 33125, 41016,               // Num*, Alt+Num*, Alt+Num/, Alt+PgUp, Ctrl+Alt+PgUp, Shift+Num/
    33116, 33117,                                           // Alt+F1, Alt+F2
    32847, 32848, 32849, 32850,                             // left, centre, right justify; vertical centring
};

// The generic forwarder's commands, in ascending order.
constexpr std::array<uint32_t, 59> kGeneric = {
    32773, 32784, 32870, 32872, 32877, 32878, 32895, 32896, 32899, 32900, 32945, 32946, 32947, 32972, 32973,
    32974, 32975, 32980, 33021, 33057, 33058, 33083, 33113, 33129, 33152, 33176, 33199, 33209, 33212, 33230,
    33240, 33241, 33242, 33248, 33253, 33258, 33259, 33271, 33498, 33502, 33503, 33509, 33520, 33521, 33524,
    33529, 34001, 34005, 34008, 34009, 40059, 41013, 41014, 41018, 41019, 41021, 41066, 41147, 41162,
};

static_assert(std::is_sorted(kGeneric.begin(), kGeneric.end()));

} // namespace

CanvasForward CanvasForwardOf(uint32_t command)
{
    CanvasForward forward;
    for (const Renamed& row : kRenamed) {
        if (row.command == command) {
            forward.postedId = row.posted;
            return forward;
        }
    }
    if (std::find(kOwnId.begin(), kOwnId.end(), command) != kOwnId.end()) {
        forward.postedId = command;
        return forward;
    }
    if (std::binary_search(kGeneric.begin(), kGeneric.end(), command)) {
        forward.postedId = command;
        forward.generic = true;
        return forward;
    }
    if (command >= kFirstPluginCommand && command <= kLastPluginCommand) {
        forward.postedId = command;
        forward.plugin = true;
    }
    return forward;
}

} // namespace orvia::ui
