#pragma once

// IAvService: one open movie's decoder, in this process (CFfInProc) or in the
// media service process (CAvLocalPipeClient). The movie is opened, its shape
// read through the getters, optionally decoded ahead into a ring of frames
// (Prefetch, Start), and each frame fetched as pixels that stay valid until
// Release or the next Fetch. Pictures are bottom-up neither way: rows run
// from the top, each padded to a multiple of 4 bytes, BGR (24-bit) or BGRA
// (32-bit, for codecs that carry alpha).
//
// Every operation answers an HRESULT; a failure leaves the outputs alone.

#include "media/decoders/AudioBlock.h"
#include "platform/dispatch/HResult.h"

#include <cstdint>

namespace orvia {

class IAvService
{
public:
    virtual ~IAvService() = default;

    virtual HRESULT Initialize() = 0;
    virtual HRESULT Uninitialize() = 0;
    // `path` is UTF-8.
    virtual HRESULT Open(const char* path) = 0;
    virtual HRESULT Close() = 0;
    // A ring of `count` decoded frames.
    virtual HRESULT Prefetch(int32_t count) = 0;
    // Decoding ahead into the ring, from frame 0.
    virtual HRESULT Start() = 0;
    virtual HRESULT Stop() = 0;
    virtual HRESULT Fetch(int32_t frame, void** pixels) = 0;
    virtual HRESULT Shutdown() = 0;
    // S_OK once the ring is full, E_ABORT after the time-out.
    virtual HRESULT Wait(int32_t timeoutMs) = 0;
    virtual HRESULT SeekFrame(int32_t frame) = 0;
    // A fetch that never waits for a decode in progress: S_OK with `frame`
    // as Fetch gives it; S_FALSE with an earlier frame of the play's order
    // (its number in `given`) when `frame` is still being decoded ahead and
    // that one is ready; kNotYetDecoded when `frame` is being decoded ahead
    // and nothing else is ready, or when it is a seek asked while a decode
    // is in progress (the caller keeps what it shows and asks again). Where
    // the decoder has no such fetch, it is Fetch.
    static constexpr HRESULT kNotYetDecoded = static_cast<HRESULT>(0x8000000Au);
    virtual HRESULT FetchIfReady(int32_t frame, void** pixels, int32_t* given)
    {
        const HRESULT hr = Fetch(frame, pixels);
        if (Succeeded(hr) && given)
            *given = frame;
        return hr;
    }
    // Gives the last fetched frame back.
    virtual HRESULT Release() = 0;
    // The frames the play asks for, so that decoding ahead follows them:
    // first to last, then from loopTo again (loopTo < 0: no loop; last < 0:
    // the whole movie, no loop). What was decoded ahead outside the new
    // order is dropped. E_NOTIMPL where the decoder reads ahead in plain
    // frame order only.
    virtual HRESULT SetReadAheadRange(int32_t first, int32_t last, int32_t loopTo)
    {
        (void)first;
        (void)last;
        (void)loopTo;
        return E_NOTIMPL;
    }
    // The whole sound at 48000 Hz, signed 16-bit.
    virtual HRESULT ExtractAudio(CAudioBlock& block) = 0;
    virtual HRESULT GetWidth(uint32_t* width) = 0;
    virtual HRESULT GetHeight(uint32_t* height) = 0;
    virtual HRESULT GetBitDepth(uint32_t* depth) = 0;
    virtual HRESULT GetFrameCount(uint32_t* count) = 0;
    virtual HRESULT GetFrameRate(float* rate) = 0;
    // The video codec's four-character code, first character in the low byte.
    virtual HRESULT GetCodecTag(uint32_t* tag) = 0;
    virtual HRESULT GetAudioChannels(uint32_t* channels) = 0;
    virtual HRESULT GetAudioSampleRate(uint32_t* rate) = 0;
    virtual HRESULT GetAudioSampleCount(uint32_t* count) = 0;
};

} // namespace orvia

namespace orvia {

// The bytes of one converted frame: rows of width x depth / 8 bytes padded
// to a multiple of 4, times the height; 0 for a shape out of bounds.
inline uint64_t AvFrameBytes(uint32_t width, uint32_t height, uint32_t depth)
{
    constexpr uint64_t kMaxSide = 16384;
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide || (depth != 24 && depth != 32))
        return 0;
    const uint64_t row = (static_cast<uint64_t>(width) * depth / 8 + 3) / 4 * 4;
    return row * height;
}

} // namespace orvia
