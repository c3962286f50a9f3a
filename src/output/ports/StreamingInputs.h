#pragma once

// IStreamingInputs: the streaming video inputs of an output (live sources
// that its scenes show, fed by their own threads). The media subsystem
// implements it and installs it as a service; the play loop of an output
// with an output role starts the inputs when output begins and stops them
// when the play ends, and the render loop tells them where each field pass
// of a frame begins and ends, so that a source hands over a new picture only
// between passes. Without the service an output has no streaming inputs.
//
// Called on the output's play thread.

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
};

} // namespace orvia
