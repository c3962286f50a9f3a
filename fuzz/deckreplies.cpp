// Fuzz target: the Zarn board library's reader of deck replies (the
// simulated board's serial side, sim/zarnboard/DeckLink.h). The input is
// what a deck sends down the line, any bytes; it reaches the reader through
// a pipe whose far end then closes, and the reader takes reply after reply
// until one fails.
//
// Checked besides crashes:
// - a reply is taken only when its bytes were all there with their
//   checksum: re-encoded it is exactly the bytes it came from;
// - a NAK is answered as the deck refusing, never as success;
// - a short reply or a wrong checksum fails; the reader never waits past
//   its time limit (the line ends, so each read returns at once).

#include "FuzzSupport.h"

#include "DeckLink.h"
#include "DeckProtocol.h"

#include <unistd.h>

#include <chrono>
#include <vector>

using orvia::fuzz::Fail;

namespace {

constexpr size_t kDeckFuzzMaxBytes = 4096;
constexpr int kDeckFuzzTimeLimitMs = 50;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > kDeckFuzzMaxBytes)
        return 0;
    int line[2] = {-1, -1};
    if (::pipe(line) != 0)
        return 0;
    if (size > 0 && ::write(line[1], data, size) != static_cast<ssize_t>(size))
        Fail("the pipe did not take %zu bytes", size);
    ::close(line[1]);
    size_t at = 0;
    while (true) {
        zarnsim::DeckBlock reply;
        const auto start = std::chrono::steady_clock::now();
        const int32_t status = zarnsim::ReadDeckReply(line[0], kDeckFuzzTimeLimitMs, &reply);
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(2))
            Fail("a reply read outlasted its time limit");
        if (status != ZARN_STATUS_OK && status != ZARN_STATUS_DECK_REFUSED) {
            if (status != ZARN_STATUS_NO_REPLY && status != ZARN_STATUS_BAD_REPLY)
                Fail("unknown status %d", status);
            if (status == ZARN_STATUS_NO_REPLY && at < size)
                Fail("silence answered with %zu bytes left", size - at);
            break;
        }
        const std::vector<uint8_t> bytes = zarnsim::EncodeDeckBlock(reply.group, reply.command, reply.data);
        if (at + bytes.size() > size || !std::equal(bytes.begin(), bytes.end(), data + at))
            Fail("a reply was taken that is not the bytes it came from");
        const bool nak = reply.group == zarnsim::kAckGroup && reply.command == zarnsim::kNak;
        if (nak != (status == ZARN_STATUS_DECK_REFUSED))
            Fail("a NAK and its answer disagree");
        at += bytes.size();
    }
    ::close(line[0]);
    return 0;
}
