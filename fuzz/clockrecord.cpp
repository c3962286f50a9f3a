// Fuzz target: the clock/timer record (the text window record, then the
// clock's own part: the value with its format, twelve action bindings, the
// flag word, the own animation, the period and the alarm), as a message's
// node stream holds it.
//
// Input: one byte choosing the kind the factory would make (its value
// modulo 3: clock, timer counting up, timer counting down), then the
// archive bytes of one record.
//
// Checked besides crashes, hangs and over-allocation:
// - a refused record throws CArchiveException or CFileException, never
//   anything else;
// - a read clock has a value of its window's kind, and making its text
//   (stopped, and ticked at two times) neither crashes nor overruns, even
//   from a stored output format that holds printf conversions;
// - a read record stores again, and from the second store on a record
//   reads back to the same bytes.

#include "FuzzSupport.h"
#include "RecordRoundTrip.h"

#include "objects2d/clocks/ClockTimer.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/FileException.h"
#include "platform/archive/MemFile.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

using orvia::fuzz::Fail;

namespace {

std::unique_ptr<CClockTimer> Make(uint8_t choice)
{
    return std::make_unique<CClockTimer>(CWindow2D::kClock + choice % 3);
}

void Exercise(CClockTimer& clock)
{
    if (clock.GetKind() < CWindow2D::kClock || clock.GetKind() > CWindow2D::kTimerDown)
        Fail("a read clock has window kind %d", clock.GetKind());
    const std::string stopped = clock.Value().GetText(false);
    if (stopped.size() > 4096)
        Fail("a clock text of %zu characters", stopped.size());
    clock.Start(100.0);
    clock.CountOutputFields(1, 60000, 1001);
    clock.UpdateText(true);
    clock.CountOutputFields(5000, 60000, 1001);
    clock.UpdateText(true);
    clock.Stop(0.0);
    (void)clock.GetFieldText();
}

} // namespace

// Fontconfig keeps its configuration (allocated on the first font lookup of
// the text window) for the life of the process; the leak checker is told to
// pass over what the library itself holds, and nothing else.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t choice = data[0];
    const std::span<const uint8_t> record(data + 1, size - 1);
    std::unique_ptr<CClockTimer> clock = Make(choice);
    if (!orvia::fuzz::ReadRecord(*clock, record))
        return 0;
    std::vector<uint8_t> stored = orvia::fuzz::StoreRecord(*clock);
    Exercise(*clock);
    orvia::fuzz::CheckStoredRecordSettles(std::move(stored), [&] { return Make(choice); });
    return 0;
}
