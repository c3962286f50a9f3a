// Fuzz target: the crash service's messages (orvia::CrashProtocol), as the
// service reads a request from a crashing process and as that process reads
// the service's reply.
//
// Input: one message.
//
// Checked besides crashes:
// - a request the service refuses (its kind, or the settings or exception
//   decoder) gives a reason;
// - a request that decodes encodes again to the same bytes;
// - a reply that decodes (to either request kind) has its texts within their
//   caps, ends them with a NUL, and encodes again to the same bytes.

#include "FuzzSupport.h"

#include "core/crash/CrashProtocol.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using orvia::CrashProtocol;
using orvia::fuzz::Fail;

namespace {

void SameBytes(const uint8_t* data, size_t size, const uint8_t* again, size_t againSize, const char* what)
{
    if (againSize != size || std::memcmp(data, again, size) != 0)
        Fail("%s of %zu bytes encodes again to %zu other bytes", what, size, againSize);
}

void ReadRequest(const uint8_t* data, size_t size)
{
    std::string error;
    const uint16_t kind = CrashProtocol::RequestKind(data, size, &error);
    if (kind == 0) {
        orvia::fuzz::Note("request refused: %s", error.c_str());
        if (error.empty())
            Fail("a refused request gave no reason");
        return;
    }
    std::vector<uint8_t> again(CrashProtocol::kMaxMessageBytes);
    if (kind == CrashProtocol::kKindSettings) {
        orvia::CrashSettingsRequest request;
        if (!CrashProtocol::DecodeSettings(data, size, request, &error)) {
            orvia::fuzz::Note("settings refused: %s", error.c_str());
            if (error.empty())
                Fail("refused settings gave no reason");
            return;
        }
        const size_t n = CrashProtocol::EncodeSettings(request.flags, request.folder.data(), request.folder.size(),
                                                       request.fileName.data(), request.fileName.size(),
                                                       again.data(), again.size());
        SameBytes(data, size, again.data(), n, "a settings request");
        return;
    }
    auto request = std::make_unique<orvia::CrashExceptionRequest>();
    if (!CrashProtocol::DecodeException(data, size, *request, &error)) {
        orvia::fuzz::Note("exception refused: %s", error.c_str());
        if (error.empty())
            Fail("a refused exception gave no reason");
        return;
    }
    const size_t n = CrashProtocol::EncodeException(*request, again.data(), again.size());
    SameBytes(data, size, again.data(), n, "an exception request");
}

void ReadReply(const uint8_t* data, size_t size, uint16_t kind)
{
    auto reply = std::make_unique<orvia::CrashReply>();
    if (!CrashProtocol::DecodeReply(data, size, kind, *reply))
        return;
    orvia::fuzz::Note("reply to kind %u read", kind);
    if (reply->pathLength > CrashProtocol::kMaxReplyPathBytes || reply->path[reply->pathLength] != '\0'
        || reply->reasonLength > orvia::kCrashMaxReasonBytes || reply->reason[reply->reasonLength] != '\0')
        Fail("a reply's texts are past their caps or not ended");
    const std::vector<uint8_t> again =
        CrashProtocol::EncodeReply(kind, reply->accepted == 1, std::string(reply->path, reply->pathLength),
                                   std::string(reply->reason, reply->reasonLength));
    SameBytes(data, size, again.data(), again.size(), "a reply");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadRequest(data, size);
    ReadReply(data, size, CrashProtocol::kKindSettings);
    ReadReply(data, size, CrashProtocol::kKindException);
    return 0;
}
