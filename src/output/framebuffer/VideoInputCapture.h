#pragma once

// IVideoInputCapture: what an output with a video input offers the video
// capture tool: capture samples (numbered from 1; 0 all of them) grabbed
// from the input, shown on the output and cleared, and the last grab read
// back as pixels. A frame buffer whose board has a video input implements
// it beside CFrameBuffer (CFrameBuffer::HasVideoInput answers true).

#include <cstdint>
#include <vector>

namespace orvia {

class IVideoInputCapture
{
public:
    virtual ~IVideoInputCapture() = default;
    virtual int32_t GetSampleCount() const = 0;
    // The video input settings dialog applies to this input.
    virtual bool CanConfigureVideoInput() const = 0;
    // The input delivers fill and key together.
    virtual bool HasKeyInput() const = 0;
    virtual bool CaptureSample(int32_t sample) = 0;
    // From the program input rather than the video input, where the board
    // has one.
    virtual bool CaptureSampleFrom(int32_t sample, bool programInput)
    {
        (void)programInput;
        return CaptureSample(sample);
    }
    virtual bool DisplaySample(int32_t sample) = 0;
    virtual bool ClearSample(int32_t sample) = 0;
    // The last grab: width x height 32-bit pixels of the output's video
    // size (CFrameBuffer::GetVideoSize); false when it cannot be read.
    virtual bool GetCapturedPixels(std::vector<uint32_t>* pixels) = 0;
};

} // namespace orvia
