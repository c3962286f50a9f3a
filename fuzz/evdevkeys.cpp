// Fuzz target: the records an input-event GPI device delivers
// (EvdevKeyDecoder), with three keys as pins.
//
// Input: the device's bytes. The first byte chooses where the stream is
// cut into two reads.
//
// Checked besides crashes: every change names one of the pins with level 0
// or 1; less than one record ever waits; cutting the stream anywhere gives
// the same changes as reading it whole.

#include "FuzzSupport.h"

#include "events/gpi/EvdevKeyDecoder.h"

#include <linux/input.h>

#include <cstdint>
#include <span>
#include <vector>

using orvia::events::EvdevKeyDecoder;
using orvia::fuzz::Fail;

namespace {

const std::vector<uint16_t> kKeys = {KEY_F1, KEY_F2, BTN_0};

std::vector<EvdevKeyDecoder::Change> DecodeInTwo(std::span<const uint8_t> bytes, size_t cut)
{
    EvdevKeyDecoder decoder(kKeys);
    std::vector<EvdevKeyDecoder::Change> changes = decoder.Decode(bytes.first(cut));
    const std::vector<EvdevKeyDecoder::Change> rest = decoder.Decode(bytes.subspan(cut));
    changes.insert(changes.end(), rest.begin(), rest.end());
    if (decoder.GetPendingBytes() >= sizeof(input_event)) {
        Fail("a whole record of %zu bytes was left waiting", decoder.GetPendingBytes());
    }
    return changes;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    const std::span<const uint8_t> bytes(data + 1, size - 1);
    const size_t cut = bytes.empty() ? 0 : data[0] % (bytes.size() + 1);
    const std::vector<EvdevKeyDecoder::Change> whole = DecodeInTwo(bytes, 0);
    for (const auto& [pin, level] : whole) {
        if (pin < 0 || static_cast<size_t>(pin) >= kKeys.size() || (level != 0 && level != 1)) {
            Fail("change of pin %d to level %d", pin, level);
        }
    }
    if (DecodeInTwo(bytes, cut) != whole) {
        Fail("a cut after %zu bytes changed what was read", cut);
    }
    return 0;
}
