// Fuzz target: what the media service's client reads from the service
// (src/media/decoders/): a reply message (CAvLocalPipeClient::ParseReply)
// and a sound block arriving in chunks (CAudioChunkAssembler).
//
// Input: a first byte; bit 0 clear: a reply, set: sound chunks.
//   reply: bit 1 of the first byte says whether a value is expected (a
//     getter); the rest is the reply message.
//   chunks: the memory the chunks come through is 1 + (the second byte x 64)
//     bytes; then per chunk a 16-bit little-endian size and that many bytes
//     (fewer at the end of the input).
//
// Checked besides crashes:
// - a negative HRESULT leaves the value untouched; a reply shorter than
//   four bytes, or a getter's shorter than eight, is E_FAIL;
// - an assembly is never larger than the header it began with announced,
//   a refused one holds nothing, and a complete one gives a block whose
//   size matches its own header.

#include "FuzzSupport.h"

#include "media/decoders/AudioChunkAssembler.h"
#include "media/decoders/AvLocalPipeClient.h"

#include <cstdint>
#include <vector>

using orvia::HRESULT;
using orvia::fuzz::Fail;

namespace {

constexpr uint32_t kUntouched = 0xA5A5A5A5u;
constexpr size_t kChunkUnit = 64;

void FuzzReply(const uint8_t* data, size_t size, bool getter)
{
    uint32_t value = kUntouched;
    const HRESULT result = orvia::CAvLocalPipeClient::ParseReply(data, size, getter ? &value : nullptr);
    if (size < 4 && result != orvia::E_FAIL)
        Fail("a reply of %zu bytes was accepted", size);
    if (orvia::Failed(result) && value != kUntouched)
        Fail("a failed reply changed the value");
    if (getter && orvia::Succeeded(result) && size < 8)
        Fail("a getter's reply of %zu bytes gave a value", size);
}

void FuzzChunks(const uint8_t* data, size_t size)
{
    if (size < 1)
        return;
    const size_t memory = 1 + static_cast<size_t>(data[0]) * kChunkUnit;
    orvia::CAudioChunkAssembler assembler(memory);
    size_t at = 1;
    while (at + 2 <= size) {
        const size_t chunk = static_cast<size_t>(data[at]) | static_cast<size_t>(data[at + 1]) << 8;
        at += 2;
        const size_t available = std::min(chunk, size - at);
        const auto step = assembler.Add(data + at, chunk, available);
        at += available;
        if (step == orvia::CAudioChunkAssembler::Step::Refused) {
            if (assembler.GetReceived() != 0)
                Fail("a refused assembly kept %zu bytes", assembler.GetReceived());
            return;
        }
        if (assembler.GetReceived() > assembler.GetTotal())
            Fail("received %zu of %zu bytes", assembler.GetReceived(), assembler.GetTotal());
        if (step == orvia::CAudioChunkAssembler::Step::Complete) {
            orvia::CAudioBlock block;
            if (!assembler.TakeBlock(block))
                Fail("a complete block was not handed out");
            if (orvia::CAudioBlock::AnnouncedSize(block.GetBytes().data(), block.GetBytes().size()) !=
                block.GetBytes().size())
                Fail("a block does not match its header");
            return;
        }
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
    if (size < 1)
        return 0;
    if ((data[0] & 1) == 0)
        FuzzReply(data + 1, size - 1, (data[0] & 2) != 0);
    else
        FuzzChunks(data + 1, size - 1);
    return 0;
}
