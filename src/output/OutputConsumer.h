#pragma once

// IOutputConsumer: what takes an output's composed frames: the output
// window, the frame buffers that keep a rate without showing anything, the
// movie and still writers. The back-end that composes a frame hands it on
// once through its consumer list (COutputConsumerList): each consumer in
// turn begins the frame, paces it and takes it; at the end of a run each
// one hears the stop. A consumer never calls back into the stage or the
// compositor: by the time it hears of a frame, the frame is drawn.

#include <cstdint>

namespace orvia {

// The pixel formats of an output frame (GL_BGRA, GL_RGBA).
inline constexpr uint32_t kFrameFormatBgra = 0x80E1; // not a command id
inline constexpr uint32_t kFrameFormatRgba = 0x1908;

struct OutputFrame
{
    const uint8_t* pixels = nullptr; // bottom row first; null when the frame was drawn straight to the output
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;
    uint32_t format = 0; // GL_BGRA (0x80E1) or GL_RGBA (0x1908) (not a command id)
    int32_t frame = -1;
};

class IOutputConsumer
{
public:
    virtual ~IOutputConsumer() = default;
    // A frame comes; `index` counts the frames this run handed on before it
    // (0: the run's first).
    virtual void BeginFrame(int32_t frame, int64_t index)
    {
        (void)frame;
        (void)index;
    }
    // Holds the frame until it is due, for a consumer that keeps the
    // output's rate (the others answer at once).
    virtual void PaceFrame(int32_t frame) { (void)frame; }
    // Takes the frame; false when it could not (a writer then refuses more).
    virtual bool DeliverFrame(const OutputFrame& frame) = 0;
    // The run ended: nothing more comes until the next run's first frame.
    virtual void StopConsuming() {}
};

} // namespace orvia
