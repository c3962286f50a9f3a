// Fuzz target: the record of a data-driven object (type 41) with its chain
// of trigger events (data-command events and the other playback-event
// kinds), as a message's node stream holds it.
//
// Checked besides crashes, hangs and over-allocation:
// - a refused record throws CArchiveException or CFileException, never
//   anything else (an event kind without a class among them);
// - a read record stores again, and from the second store on a record
//   reads back to the same bytes;
// - every data-command event read answers its commands within the four
//   positions, and its options can be asked.

#include "FuzzSupport.h"
#include "RecordRoundTrip.h"

#include "events/chain/PlaybackEvent.h"
#include "events/kinds/DataCommand.h"
#include "events/kinds/DataCommandEvent.h"
#include "objects2d/data/DataObjectPrimitive.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

using orvia::fuzz::Fail;

namespace {

std::unique_ptr<DataObjectPrimitive> Make()
{
    return std::make_unique<DataObjectPrimitive>();
}

void Exercise(DataObjectPrimitive& data)
{
    for (CPlaybackEvent* event = data.GetTriggerEvents(); event; event = event->GetNext()) {
        if (auto* command = dynamic_cast<DataCommandEvent*>(event)) {
            const int32_t count = command->GetCommandCount();
            if (count < 0 || count > DataCommand::kPositions) {
                Fail("a data-command event holds %d commands", count);
            }
            QString description;
            command->GetDescription(description);
        }
    }
    (void)data.IsLoopDataSet();
    (void)data.HasOnUpdateCommand();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<DataObjectPrimitive> object = Make();
    if (!orvia::fuzz::ReadRecord(*object, std::span<const uint8_t>(data, size))) {
        return 0;
    }
    orvia::fuzz::Note("records read");
    std::vector<uint8_t> stored = orvia::fuzz::StoreRecord(*object);
    Exercise(*object);
    orvia::fuzz::CheckStoredRecordSettles(std::move(stored), [] { return Make(); });
    return 0;
}
