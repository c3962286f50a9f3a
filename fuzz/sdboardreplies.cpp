// Fuzz target: the SD board channel's reader of board replies
// (CBlixInterface::ReadResponse) over a board library that answers from the
// input. The input is a run of replies: a byte that says whether a reply
// waits (its low bit), a 32-bit little-endian length the board reports (any
// value: negative, or far beyond the 64 KiB the reader keeps), a byte that
// says whether a further reply follows (its low bit), then up to that many
// bytes of reply text.
//
// Checked besides crashes and over-reads:
// - the text read is never longer than 64 KiB, and only grows;
// - the reader never writes past the buffer it hands the board (length + 1
//   bytes: the board's copy is bounded by the length it was given, and the
//   buffer's last byte stays 0);
// - a board that always says "more follows" is read a bounded number of
//   times, so the reader never hangs.

#include "FuzzSupport.h"

#include "output/sdboard/BlixInterface.h"
#include "output/sdboard/SdBoardEntries.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

using orvia::fuzz::Fail;

namespace {

struct ReplyInput
{
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t at = 0;
    int32_t reads = 0;

    uint8_t Byte() { return at < size ? data[at++] : 0; }
    int32_t Length()
    {
        uint32_t value = 0;
        for (int shift = 0; shift < 32; shift += 8)
            value |= static_cast<uint32_t>(Byte()) << shift;
        int32_t length = 0;
        std::memcpy(&length, &value, sizeof length);
        return length;
    }
};

ReplyInput g_replyInput;
int32_t g_replyLength = 0;

int32_t FuzzReplyWaiting(int32_t)
{
    return g_replyInput.Byte() & 1;
}

int32_t FuzzReplyLength(int32_t)
{
    g_replyLength = g_replyInput.Length();
    return g_replyLength;
}

int32_t FuzzReadReply(int32_t, int32_t length, char* buffer)
{
    ++g_replyInput.reads;
    if (length < 0)
        Fail("the reader asked for %d bytes", length);
    if (g_replyLength >= 0 && length > g_replyLength)
        Fail("the reader asked for %d bytes of a reply of %d", length, g_replyLength);
    const bool more = (g_replyInput.Byte() & 1) != 0;
    const size_t left = g_replyInput.size - std::min(g_replyInput.at, g_replyInput.size);
    const size_t copied = std::min(left, static_cast<size_t>(length));
    std::memcpy(buffer, g_replyInput.data + g_replyInput.at, copied);
    g_replyInput.at += copied;
    if (buffer[length] != '\0')
        Fail("the reply buffer's last byte is not 0");
    return more ? 1 : 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvia::CSdBoardEntries::Table table;
    table.replyWaiting = FuzzReplyWaiting;
    table.replyLength = FuzzReplyLength;
    table.readReply = FuzzReadReply;
    orvia::CSdBoardEntries entries(table);
    std::mutex lock;
    orvia::CBlixInterface::Environment environment;
    environment.entries = &entries;
    environment.channelLock = &lock;
    environment.sleep = [](int32_t) {};
    g_replyInput = ReplyInput{data, size, 0, 0};
    orvia::CBlixInterface channel(nullptr, 0, true, environment);
    std::string text;
    for (int32_t tries : {1, 3}) {
        const size_t before = text.size();
        channel.ReadResponse(&text, tries);
        if (text.size() < before)
            Fail("the reply text shrank from %zu to %zu bytes", before, text.size());
        if (text.size() > static_cast<size_t>(orvia::CBlixInterface::kMaxReplyBytes))
            Fail("%zu bytes of replies were kept", text.size());
    }
    if (g_replyInput.reads > 2 * 64)
        Fail("%d reply reads for two calls", g_replyInput.reads);
    return 0;
}
