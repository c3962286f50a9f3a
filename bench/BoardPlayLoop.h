#pragma once

// PlayBoardFrames: one benchmark play on a board's output. The output's
// buffers are made `depth` deep, `frames` frames of one picture are composed
// into it in turn, the play is finished, and the frames on air are waited
// for (at most `airWaitSteps` steps of 5 ms). False when the output did not
// start. CountBoardFrames reports what the board aired, its stream errors
// and the frames it dropped.

#include "output/OutputConsumer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace orvia::bench {

template <typename Board>
bool PlayBoardFrames(Board& buffer, int32_t depth, int32_t frames, const std::vector<uint8_t>& pixels,
                     int airWaitSteps)
{
    buffer.PrepareOutputBuffers(depth);
    if (!buffer.StartOutput(frames))
        return false;
    for (int32_t frame = 0; frame < frames; ++frame) {
        OutputFrame out;
        out.pixels = pixels.data();
        out.width = buffer.GetWidth();
        out.height = buffer.GetHeight();
        out.stride = out.width * 4;
        out.format = kFrameFormatBgra;
        out.frame = frame;
        buffer.DeliverFrame(out);
    }
    buffer.FinishOutput(frames, 0);
    for (int step = 0; step < airWaitSteps && buffer.FramesOnAir() < frames; ++step)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return true;
}

template <typename Board>
void CountBoardFrames(benchmark::State& state, Board& buffer)
{
    state.counters["frames_on_air"] = static_cast<double>(buffer.FramesOnAir());
    state.counters["stream_errors"] = static_cast<double>(buffer.StreamErrors());
    state.counters["dropped_frames"] = static_cast<double>(buffer.DroppedFrames());
}

} // namespace orvia::bench
