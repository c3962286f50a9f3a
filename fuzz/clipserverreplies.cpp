// Fuzz target: the clip server's replies as the connection reads them off
// the wire (docs/formats/clip-server-protocol.md): one message decoded from
// the bytes, then read by every reply reader of the still store and the DDR.
//
// Checked besides crashes and over-reads:
// - a decoded message has 1 to 64 fields, used no more bytes than given,
//   and encodes back to exactly those bytes;
// - a still size read is within 1 to 8192 on both sides, and a picture read
//   holds exactly width x height x 4 bytes;
// - a truncated message never decodes;
// - a file list read holds as many names as its count, each 1 to 64 bytes
//   without a control character; a refused one leaves the names alone;
// - a thumbnail read holds exactly 133 x 100 x 4 bytes;
// - event information read has durations of 0 or more.

#include "FuzzSupport.h"

#include "devices/clipserver/ClipServerFrames.h"
#include "devices/clipserver/ClipServerBrowseReplies.h"
#include "devices/clipserver/ClipServerReplies.h"

#include <cstdint>
#include <span>
#include <vector>

using orvia::fuzz::Fail;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    namespace cs = orvia::clipserver;
    const std::span<const uint8_t> bytes(data, size);
    cs::Fields reply;
    size_t used = 0;
    if (cs::DecodeMessage(bytes, &reply, &used) != cs::FrameStatus::Complete)
        return 0;
    if (reply.empty() || reply.size() > cs::kMaxFields || used > size)
        Fail("a message of %zu fields from %zu of %zu bytes", reply.size(), used, size);
    if (cs::EncodeMessage(reply) != std::vector<uint8_t>(data, data + used))
        Fail("a decoded message does not encode back to its bytes");
    if (used > 0 && cs::DecodeMessage(bytes.first(used - 1), &reply, &used) == cs::FrameStatus::Complete)
        Fail("a truncated message decoded");
    cs::DecodeMessage(bytes, &reply, &used);

    cs::ServerGreeting greeting;
    cs::ReadGreeting(reply, &greeting);
    int32_t width = 0;
    int32_t height = 0;
    if (cs::ReadStillSize(reply, &width, &height) &&
        (width < 1 || height < 1 || width > cs::kLargestStillSide || height > cs::kLargestStillSide))
        Fail("a still size %d x %d was read", width, height);
    cs::StillInfo info;
    cs::ReadStillInfo(reply, &info);
    const std::string* pixels = nullptr;
    if (cs::ReadStillPicture(reply, &width, &height, &pixels) &&
        pixels->size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        Fail("a picture of %zu bytes for %d x %d", pixels->size(), width, height);
    int32_t number = 0;
    cs::ReadNumberReply(reply, &number);

    std::vector<std::string> names{"kept"};
    if (cs::ReadFileList(reply, &names)) {
        int32_t count = 0;
        if (!cs::ParseNumberField(reply[1], &count) || names.size() != static_cast<size_t>(count))
            Fail("a file list of %zu names for its count", names.size());
        for (const std::string& name : names) {
            if (!cs::IsListName(name))
                Fail("a file list name of %zu bytes was read", name.size());
        }
    } else if (names.size() != 1 || names[0] != "kept") {
        Fail("a refused file list changed the names");
    }
    std::vector<uint8_t> thumbnail;
    if (cs::ReadThumbnail(reply, &thumbnail) && thumbnail.size() != cs::kThumbnailBytes)
        Fail("a thumbnail of %zu bytes was read", thumbnail.size());
    cs::ClipEventInfo event;
    if (cs::ReadEventInfo(reply, &event) &&
        (event.streams[0].durationFrames < 0 || event.streams[1].durationFrames < 0))
        Fail("a negative duration was read");
    return 0;
}
