#pragma once

// IAviFrameReader: what the AVI grabber reads a movie through: the stream's
// shape once, then frame by frame into a buffer of the grabber's. Our reader
// (CFfAviReader) serves both of the grabber's paths with FFmpeg.

#include "platform/dispatch/HResult.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace orvia {

class CFfInProc;

struct AviStreamShape
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitDepth = 0;
    uint32_t imageSize = 0; // bytes of one decoded frame as the reader hands it
    uint32_t rate = 0;      // frames a second = rate / scale
    uint32_t scale = 0;
    int32_t length = 0; // frames
};

class IAviFrameReader
{
public:
    virtual ~IAviFrameReader() = default;
    virtual HRESULT Open(const std::string& path, AviStreamShape* shape) = 0;
    // Frame `frame` into `buffer` (`size` bytes, at least the image size).
    virtual HRESULT ReadFrame(int32_t frame, uint8_t* buffer, size_t size) = 0;
};

class CFfAviReader : public IAviFrameReader
{
public:
    CFfAviReader();
    ~CFfAviReader() override;

    HRESULT Open(const std::string& path, AviStreamShape* shape) override;
    HRESULT ReadFrame(int32_t frame, uint8_t* buffer, size_t size) override;

private:
    std::unique_ptr<CFfInProc> m_decoder;
    size_t m_frameBytes = 0;
};

} // namespace orvia
