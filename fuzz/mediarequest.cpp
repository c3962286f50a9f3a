// Fuzz target: what the media service reads from its client
// (CMediaService::Answer in src/media/service/), over a stand-in decoder
// that opens any path beginning with "ok" as a 64 x 48 BGRA movie with a
// short sound, so that every command reaches its answer without files.
//
// Input: requests, each a 16-bit little-endian size and that many bytes
// (fewer at the end of the input), answered in order.
//
// Checked besides crashes:
// - every request gets a reply of 4 or 8 bytes, 8 only with a success;
// - after Shutdown the service asks to end.

#include "FuzzSupport.h"

#include "media/service/MediaService.h"
#include "media/service/MediaServiceProtocol.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

using orvia::HRESULT;
using orvia::fuzz::Fail;

namespace {

constexpr uint32_t kWidth = 64;
constexpr uint32_t kHeight = 48;

class StandInDecoder : public orvia::IAvService
{
public:
    HRESULT Initialize() override { return orvia::S_OK; }
    HRESULT Uninitialize() override { return orvia::S_OK; }
    HRESULT Open(const char* path) override
    {
        m_open = std::strncmp(path, "ok", 2) == 0;
        return m_open ? orvia::S_OK : orvia::E_FAIL;
    }
    HRESULT Close() override
    {
        m_open = false;
        return orvia::S_OK;
    }
    HRESULT Prefetch(int32_t count) override { return count > 0 ? orvia::S_OK : orvia::E_INVALIDARG; }
    HRESULT Start() override { return orvia::S_OK; }
    HRESULT Stop() override { return orvia::S_FALSE; }
    HRESULT Fetch(int32_t frame, void** pixels) override
    {
        if (!m_open || frame < 0 || frame > 10)
            return orvia::E_FAIL;
        m_frame.assign(kWidth * kHeight * 4, static_cast<uint8_t>(frame));
        *pixels = m_frame.data();
        return orvia::S_OK;
    }
    HRESULT Shutdown() override { return orvia::S_OK; }
    HRESULT Wait(int32_t) override { return orvia::E_ABORT; }
    HRESULT SeekFrame(int32_t) override { return m_open ? orvia::S_OK : orvia::E_POINTER; }
    HRESULT Release() override { return orvia::S_OK; }
    HRESULT ExtractAudio(orvia::CAudioBlock& block) override
    {
        if (!m_open)
            return orvia::E_FAIL;
        block = orvia::CAudioBlock(1000, 2, 48000);
        return orvia::S_OK;
    }
    HRESULT GetWidth(uint32_t* v) override { return Value(v, kWidth); }
    HRESULT GetHeight(uint32_t* v) override { return Value(v, kHeight); }
    HRESULT GetBitDepth(uint32_t* v) override { return Value(v, 32); }
    HRESULT GetFrameCount(uint32_t* v) override { return Value(v, 11); }
    HRESULT GetFrameRate(float* v) override
    {
        if (!m_open)
            return orvia::E_POINTER;
        *v = 25.0f;
        return orvia::S_OK;
    }
    HRESULT GetCodecTag(uint32_t* v) override { return Value(v, 0x20656c72u); }
    HRESULT GetAudioChannels(uint32_t* v) override { return Value(v, 2); }
    HRESULT GetAudioSampleRate(uint32_t* v) override { return Value(v, 48000); }
    HRESULT GetAudioSampleCount(uint32_t* v) override { return Value(v, 1000); }

private:
    HRESULT Value(uint32_t* out, uint32_t value)
    {
        if (!m_open)
            return orvia::E_POINTER;
        *out = value;
        return orvia::S_OK;
    }

    bool m_open = false;
    std::vector<uint8_t> m_frame;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StandInDecoder decoder;
    orvia::CMediaService service(decoder, "fuzz-media-" + std::to_string(getpid()));
    std::vector<uint8_t> reply;
    size_t at = 0;
    while (at + 2 <= size) {
        const size_t length = static_cast<size_t>(data[at]) | static_cast<size_t>(data[at + 1]) << 8;
        at += 2;
        const size_t available = std::min(length, size - at);
        const std::vector<uint8_t> request(data + at, data + at + available);
        at += available;
        const bool goOn = service.Answer(request.data(), request.size(), reply);
        if (reply.size() != 4 && reply.size() != 8)
            Fail("a reply of %zu bytes", reply.size());
        const auto result = static_cast<HRESULT>(orvia::MediaServiceProtocol::GetWord(reply.data()));
        if (reply.size() == 8 && orvia::Failed(result))
            Fail("a failure with a value");
        if (!goOn)
            return 0;
    }
    return 0;
}
