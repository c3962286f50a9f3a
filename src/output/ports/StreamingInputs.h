#pragma once

// IStreamingInputs: the streaming video inputs of an output (live sources
// that its scenes show, fed by their own threads). It is installed as a
// service at start-up; the play loop of an output
// with an output role starts the inputs when output begins and stops them
// when the play ends, and the render loop tells them where each field pass
// of a frame begins and ends, so that a source hands over a new picture only
// between passes. Without the service an output has no streaming inputs.
//
// Called on the output's play thread; attach and detach on the thread that
// opens and closes the output.
//
// Implemented by: the device libraries' live inputs
// (src/output/external/ExternalStreamingInputs.h)

#include <cstdint>

namespace orvia {

class IStreamingInputs
{
public:
    virtual ~IStreamingInputs() = default;
    virtual void StartInputs(int32_t frameBuffer) = 0;
    virtual void StopInputs(int32_t frameBuffer) = 0;
    virtual void BeginFrame(int32_t frameBuffer) = 0;
    virtual void EndFrame(int32_t frameBuffer) = 0;
    // A window output opened and closed: every streaming video input of the
    // process is registered with the output's input set (how many were), or
    // each one registered is taken out of it again.
    virtual int32_t AttachInputs(int32_t frameBuffer) = 0;
    virtual void DetachInputs(int32_t frameBuffer) = 0;
};

} // namespace orvia
