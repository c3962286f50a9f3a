// Fuzz target: the display collection over whatever the windowing system
// answers (a RandR server's outputs, modes and monitors). The input describes
// up to four display outputs, each a state byte, an adapter name, up to
// sixteen modes (depth, width, height, refresh, scaling) with the driver's
// refusals and the current mode; the collection reads them, works out the
// usable modes, finds the current one and changes modes.
//
// Checked besides crashes and hangs:
// - at most one usable mode per depth, size and refresh, and none below 24
//   bits a pixel;
// - a mode found for a standard is usable and shows that standard;
// - a successful mode change leaves the display showing that mode;
// - displays never counted as secondary are the primary and the detached.

#include "FuzzSupport.h"

#include "output/displays/DisplayCollection.h"
#include "output/displays/SimulatedDisplayBackend.h"

#include <cstdint>
#include <set>
#include <tuple>

using orvia::fuzz::Fail;
using orvia::Output::Display;
using orvia::Output::DisplayCollection;
using orvia::Output::SimulatedDisplay;
using orvia::Output::SimulatedDisplayBackend;

namespace {

constexpr size_t kMaxFuzzDisplays = 4;
constexpr size_t kMaxFuzzModes = 16;

// Reads bytes in turn; zeros past the end.
class DisplayFuzzInput
{
public:
    DisplayFuzzInput(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    uint16_t Word() { return static_cast<uint16_t>(Byte() | (Byte() << 8)); }
    bool AtEnd() const { return m_at >= m_size; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

SimulatedDisplay ReadFuzzDisplay(DisplayFuzzInput& in, size_t number)
{
    static const char* const kAdapters[] = {"", "Acme", "Acme Vision 9", " leading", "NVIDIA Quadro", "amd  Radeon"};
    SimulatedDisplay display;
    display.device.deviceName = "\\\\.\\DISPLAY" + std::to_string(number + 1);
    const uint8_t state = in.Byte();
    display.device.stateFlags = (state & 1 ? Display::kStateAttached : 0u) | (state & 2 ? Display::kStatePrimary : 0u) |
                                (state & 4 ? Display::kStateTsCompatible : 0u);
    display.hasMonitor = (state & 8) != 0;
    display.device.deviceString = kAdapters[in.Byte() % std::size(kAdapters)];
    const size_t modes = 1 + in.Byte() % kMaxFuzzModes;
    for (size_t i = 0; i < modes; ++i) {
        SDisplayMode mode;
        mode.bitsPerPixel = in.Byte() % 2 ? 32u : 16u;
        mode.width = 1u + in.Word() % 4096u;
        mode.height = 1u + in.Word() % 4096u;
        mode.frequency = in.Byte() % 121u;
        mode.scaling = in.Byte() % 3u;
        if (in.Byte() % 5 == 0)
            display.refused.insert(static_cast<int32_t>(i));
        display.modes.push_back(mode);
    }
    display.current = static_cast<int32_t>(in.Byte() % modes);
    return display;
}

void CheckUsableModes(const Display& display)
{
    std::set<std::tuple<uint32_t, uint32_t, uint32_t, uint32_t>> seen;
    for (const auto& [key, record] : display.GetModes()) {
        if (key == 0xFFFFFFFFu || !record->IsEnabled())
            continue;
        const SDisplayMode& mode = record->GetDisplayMode();
        if (mode.bitsPerPixel < 24)
            Fail("a %u-bit mode is usable", mode.bitsPerPixel);
        if (!seen.insert({mode.bitsPerPixel, mode.width, mode.height, mode.frequency}).second)
            Fail("two usable modes of %ux%u %uHz", mode.width, mode.height, mode.frequency);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DisplayFuzzInput in(data, size);
    auto backend = std::make_unique<SimulatedDisplayBackend>();
    const size_t count = in.Byte() % (kMaxFuzzDisplays + 1);
    for (size_t i = 0; i < count; ++i)
        backend->AddDisplay(ReadFuzzDisplay(in, i));
    DisplayCollection displays(std::move(backend));
    displays.SetOutputScreens({"DISPLAY1", "DISPLAY2", "DISPLAY3", "DISPLAY4"});
    displays.Refresh();
    for (int32_t i = 0; i < displays.GetCount(); ++i) {
        Display& display = *displays.GetAt(i);
        CheckUsableModes(display);
        int32_t current = 0;
        display.GetCurrentModeIndex(&current);
        if (const DisplayCS* record = display.GetMode(static_cast<int32_t>(in.Byte() % kMaxFuzzModes))) {
            int32_t found = -5;
            if (display.FindModeForStandard(&found, *record)) {
                const DisplayCS* shown = display.GetMode(found);
                if (!shown || !shown->IsEnabled() || !shown->IsStandard(*record))
                    Fail("mode %d found for a standard it does not show", found);
            }
        }
        const int32_t wanted = static_cast<int32_t>(in.Byte() % kMaxFuzzModes);
        if (display.ChangeMode(wanted)) {
            SDisplayMode now;
            SDisplayMode asked;
            if (!display.EnumSettings(Display::kCurrentIndex, &now) || !display.EnumSettings(wanted, &asked) ||
                !(now == asked))
                Fail("a mode change to %d left another mode", wanted);
        }
        if (display.IsSecondary() && (display.IsPrimary() || !display.IsAttached()))
            Fail("the primary or a detached display counted as secondary");
    }
    displays.IsMonitorLayoutUnchanged();
    return 0;
}
