#pragma once

// A small writer of compound storage files (version 3, 512-byte sectors) for
// the tests of the pop-on reader: streams in the root storage, the small ones
// in the mini stream. It tells where it put things so that tests can damage
// them.

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace orvia::test {

struct CompoundFileImage
{
    std::vector<uint8_t> bytes;
    uint32_t fatSector = 0;                // the first sector of the allocation table
    uint32_t directorySector = 0;
    std::vector<uint32_t> streamStart;     // per stream: its first (mini) sector
    std::vector<bool> streamInMini;
};

CompoundFileImage WriteCompoundFile(const std::vector<std::pair<QString, std::vector<uint8_t>>>& streams);

} // namespace orvia::test
