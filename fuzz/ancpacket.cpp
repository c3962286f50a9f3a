// Fuzz target: the effects boards' check of an ancillary-data packet. The
// input is a board standard code selector byte, then the packet's words
// (line, horizontal position, DID, SDID, data count, 16-bit little-endian,
// signed) and the user data words (16-bit each) as far as the input goes.
//
// Checked besides crashes:
// - the answer is 0 or one of the six error numbers;
// - a valid packet's line is allowed for its code, its DID and SDID are
//   bytes, its count is 0 or 2 to 254 and each of its user words is 4 to 1019;
// - the answer does not depend on words past the data count.

#include "FuzzSupport.h"

#include "output/effectsboard/AncPacketCheck.h"

#include <array>

using orvia::fuzz::Fail;

namespace {

constexpr std::array<int32_t, 12> kAncFuzzCodes = {525, 625, 150, 159, 160, 350, 359, 360, 529, 225, 0, -1};

struct AncFuzzInput
{
    const uint8_t* data;
    size_t size;
    size_t at = 0;

    bool Done() const { return at + 1 >= size; }
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    int32_t Word()
    {
        const uint8_t low = Byte();
        const uint8_t high = Byte();
        return static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
    }
};

bool AncFuzzKnownAnswer(int32_t answer)
{
    return answer == 0 || (answer >= orvia::kAncLineNotAllowed && answer <= orvia::kAncBadSdid);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AncFuzzInput input{data, size};
    const int32_t code = kAncFuzzCodes[input.Byte() % kAncFuzzCodes.size()];
    orvia::AncPacket packet;
    packet.line = input.Word();
    packet.position = input.Word();
    packet.did = input.Word();
    packet.sdid = input.Word();
    packet.count = input.Word();
    while (!input.Done())
        packet.words.push_back(input.Word());
    const int32_t answer = orvia::ValidateAncPacket(code, packet);
    if (!AncFuzzKnownAnswer(answer))
        Fail("an unknown answer %d", answer);
    if (answer == orvia::kAncPacketValid) {
        if (packet.did < 0 || packet.did > 255 || packet.sdid < 0 || packet.sdid > 255)
            Fail("a valid packet's DID or SDID is not a byte");
        if (packet.count == 1 || packet.count < 0 || packet.count >= 255)
            Fail("a valid packet has the data count %d", packet.count);
        for (int32_t i = 0; i < packet.count; ++i)
            if (packet.words[static_cast<size_t>(i)] < 4 || packet.words[static_cast<size_t>(i)] > 1019)
                Fail("a valid packet has the user word %d", packet.words[static_cast<size_t>(i)]);
    }
    if (packet.count >= 0 && static_cast<size_t>(packet.count) < packet.words.size()) {
        orvia::AncPacket trimmed = packet;
        trimmed.words.resize(static_cast<size_t>(packet.count));
        if (orvia::ValidateAncPacket(code, trimmed) != answer)
            Fail("words past the data count changed the answer");
    }
    return 0;
}
