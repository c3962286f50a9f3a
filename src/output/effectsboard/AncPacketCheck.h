#pragma once

// The check of an ancillary-data packet an effects board is asked to insert
// into its output's blanking: the line must be one the standard allows,
// DID and SDID must be bytes, the data count must be 0 or 2 to 254, every
// user data word a legal 10-bit value (4 to 1019), and the packet must fit
// on the line from its horizontal position.

#include <cstdint>
#include <vector>

namespace orvia {

struct AncPacket
{
    int32_t line = 0;
    int32_t position = 0; // horizontal position, in samples
    int32_t did = 0;
    int32_t sdid = 0;
    int32_t count = 0;    // user data words
    std::vector<int32_t> words;
};

// The packet's answers: 0 when it is valid.
enum AncPacketError : int32_t
{
    kAncPacketValid = 0,
    kAncLineNotAllowed = 16800,
    kAncDoesNotFit = 16801,
    kAncBadUserWord = 16802,
    kAncBadCount = 16803,
    kAncBadDid = 16804,
    kAncBadSdid = 16805,
};

// The first failing check for board standard code `code`, in the order above.
int32_t ValidateAncPacket(int32_t code, const AncPacket& packet);

} // namespace orvia
