#pragma once

// A squeeze message file: a whole squeezeback set saved as a message. The
// marker word 0x43000000 (bytes 00 00 00 43), the 40 SqueezeSettings records
// (board 0 slots 0 to 9 first), then the 10 SqueezeGraphic records, each
// with its reserved bytes zeroed: 17,318,364 bytes.
//
// Loading reads the records in order and hands each one, once wholly read,
// to the caller (which stores it and writes it into the working files); a
// file that ends early leaves the records read so far with the caller and
// the rest as they were.

#include "output/sdboard/squeeze/SqueezeRecords.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace orvia {

class CSqueezeMessageFile
{
public:
    static constexpr uint32_t kMarkerWord = 0x43000000;
    static constexpr int64_t kFileSize = 4 + int64_t{kSqueezeCells} * kSqueezeSettingsSize +
                                         int64_t{kSqueezeSlots} * kSqueezeGraphicSize;
    // LoadSqueezeMessage's answers.
    static constexpr int32_t kLoaded = 0, kNotLoaded = 1;

    // Whether a message file's first word says it is a squeeze message.
    static bool IsSqueezeMarker(uint32_t firstWord) { return firstWord == kMarkerWord; }

    // Writes the set, replacing the file; false when any part was not
    // written. The records' reserved bytes are zeroed first.
    static bool Save(const std::string& path, std::span<SqueezeSettings, kSqueezeCells> settings,
                     std::span<SqueezeGraphic* const, kSqueezeSlots> graphics);

    // Reads the set into `settings` and `graphics`, calling `settingsRead`
    // (cell) and `graphicRead` (slot) after each record; kLoaded, or
    // kNotLoaded when the file cannot be opened or ends early.
    static int32_t Load(const std::string& path, std::span<SqueezeSettings, kSqueezeCells> settings,
                        std::span<SqueezeGraphic* const, kSqueezeSlots> graphics,
                        const std::function<void(int32_t board, int32_t slot)>& settingsRead,
                        const std::function<void(int32_t slot)>& graphicRead);
};

} // namespace orvia
