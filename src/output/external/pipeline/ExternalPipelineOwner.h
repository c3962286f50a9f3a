#pragma once

// IExternalPipelineOwner: what the output pipeline of a device-library
// output asks of its frame buffer (CFrameBufferExternal), and the device
// calls it makes through it. The frame buffer outlives its pipeline.

#include <cstdint>

namespace orvia {

class CPixelBufferExternal;

class IExternalPipelineOwner
{
public:
    virtual ~IExternalPipelineOwner() = default;
    virtual int32_t GetPipelineBoardNumber() const = 0;        // the rings' names
    virtual bool GetPipelineStandard(uint32_t* word) const = 0; // the standard word
    // The picture of a standard number; false when it has none.
    virtual bool GetPipelinePictureSize(int32_t number, int32_t* width, int32_t* height) const = 0;
    // Feature 10: rows handed over bottom-up; 11: texture output (no workers).
    virtual bool HasPipelineFeature(int32_t feature) const = 0;
    virtual int32_t GetPipelineAudioChannels() const = 0;
    virtual int32_t GetPipelineAudioRate() const = 0;
    // Whether the render buffers may be pixel-buffer objects of the current context.
    virtual bool UsesPixelBufferObjects() const = 0;
    // The device's calls (E_POINTER without device).
    virtual int32_t BeginPlayout() = 0;
    virtual int32_t OutputFrame(CPixelBufferExternal* buffer) = 0;
    virtual int32_t ShowFrame(CPixelBufferExternal* buffer) = 0;
    virtual int32_t PresentFrame(CPixelBufferExternal* buffer) = 0;
    // Kind 1 the frame went out, 2 it was missed.
    virtual int32_t OnDeviceFrameEvent(int32_t frame, int32_t kind) = 0;
};

} // namespace orvia
