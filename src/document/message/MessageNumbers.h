#pragma once

// orvia::FindFreeMessageNumbers: the free-number search of the message
// folder. From `start` on, numbered message files ("%08d.orv") are tested
// one by one: numbers in use before the first free one are passed over, then
// free numbers are counted up to `count`; the run ends at the next number in
// use. `cancelled`, polled on every step, abandons the search; `tested`
// hears every number after it was tested.

#include <QString>

#include <cstdint>
#include <functional>

namespace orvia {

struct FreeNumbers
{
    // -1 when none was found.
    int32_t first = -1;
    int32_t count = 0;
};

FreeNumbers FindFreeMessageNumbers(const QString& folder, int32_t start, int32_t count,
                                   const std::function<bool()>& cancelled = {},
                                   const std::function<void(int32_t)>& tested = {});

} // namespace orvia
