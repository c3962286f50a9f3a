// Fuzz target: a RIFF/WAVE alarm sound as the alarm player reads it.

#include "FuzzSupport.h"

#include "output/audio/WaveSound.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvia::WaveSound sound;
    std::string error;
    if (orvia::WaveSound::Parse(std::span<const uint8_t>(data, size), &sound, &error)) {
        // A sound read is whole frames of a format the player takes.
        if (sound.FrameBytes() <= 0 || sound.samples.size() % static_cast<std::size_t>(sound.FrameBytes()) != 0)
            orvia::fuzz::Fail("a sound of %d-byte frames holds %zu bytes", sound.FrameBytes(), sound.samples.size());
    }
    return 0;
}
