// Fuzz target: a movie file as the media service's decoder opens it for a
// movie object an operator places (CFfInProc, src/media/decoders/ffmpeg/):
// the file opened through FFmpeg (the "file" protocol only), its first
// picture and first sound stream taken, pictures fetched by number (reading
// on, seeking back, past the end) and the sound extracted whole at 48 kHz.
//
// Input: the bytes of a movie file (any container FFmpeg knows).
//
// Checked besides crashes, hangs and over-allocation:
// - an open movie has a size of at least 1 x 1 and a frame of stride x
//   height bytes, whose first and last bytes a fetch hands out; size and
//   frame bytes stay those of the open whatever size a picture decodes to;
// - a fetch past the last frame, or of a negative one, never hands out
//   pixels it did not decode;
// - extracted sound is 48 kHz, one or more frames.

#include "FuzzSupport.h"

#include "media/decoders/AudioBlock.h"
#include "media/decoders/ffmpeg/FfInProc.h"

extern "C" {
#include <libavutil/log.h>
}

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

using orvia::fuzz::Fail;

namespace {

// Frames fetched of a movie, in turn, before a seek back to the first.
constexpr uint32_t kFramesFetched = 4;

std::string g_path;

// Reads the first and the last byte of a fetched frame, so that a frame
// smaller than its stated size shows.
void TouchFrame(const orvia::CFfInProc& decoder, const void* pixels)
{
    const auto* bytes = static_cast<const volatile uint8_t*>(pixels);
    const uint32_t size = decoder.GetFrameSize();
    if (size == 0)
        Fail("a fetched frame of 0 bytes");
    (void)bytes[0];
    (void)bytes[size - 1];
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    // FFmpeg's own messages about damaged files would fill the run's log.
    av_log_set_level(AV_LOG_QUIET);
    g_path = orvia::fuzz::PrivatePath("movie.mov");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvia::fuzz::WriteFile(g_path, {data, size});
    orvia::CFfInProc decoder;
    if (decoder.Initialize() != orvia::S_OK)
        Fail("the decoder does not initialise");
    if (decoder.Open(g_path.c_str()) != orvia::S_OK) {
        orvia::fuzz::Note("refused");
        return 0;
    }
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t count = 0;
    const bool pictures = decoder.GetWidth(&width) == orvia::S_OK && decoder.GetHeight(&height) == orvia::S_OK;
    decoder.GetFrameCount(&count);
    orvia::fuzz::Note("%u x %u, %u frames", width, height, count);
    if (pictures && width > 0) {
        if (height < 1)
            Fail("a movie of %u x %u", width, height);
        const uint32_t frameSize = decoder.GetFrameSize();
        const int32_t frames = static_cast<int32_t>(std::min<uint32_t>(count, kFramesFetched));
        for (int32_t at = 0; at <= frames; ++at) {
            // Each frame in turn, then the first again by a seek back.
            const int32_t frame = at < frames ? at : 0;
            void* pixels = nullptr;
            if (decoder.Fetch(frame, &pixels) == orvia::S_OK) {
                if (!pixels)
                    Fail("frame %d fetched without pixels", frame);
                TouchFrame(decoder, pixels);
            }
            uint32_t nowWidth = 0;
            uint32_t nowHeight = 0;
            decoder.GetWidth(&nowWidth);
            decoder.GetHeight(&nowHeight);
            if (nowWidth != width || nowHeight != height || decoder.GetFrameSize() != frameSize)
                Fail("the movie opened at %u x %u (%u bytes a frame) is %u x %u (%u bytes) after frame %d", width,
                     height, frameSize, nowWidth, nowHeight, decoder.GetFrameSize(), frame);
        }
        void* pixels = nullptr;
        if (decoder.Fetch(-1, &pixels) == orvia::S_OK)
            Fail("frame -1 was fetched");
        pixels = nullptr;
        const int64_t pastTheEnd = std::min<int64_t>(int64_t{count} + 5, std::numeric_limits<int32_t>::max());
        if (decoder.Fetch(static_cast<int32_t>(pastTheEnd), &pixels) == orvia::S_OK && pixels)
            TouchFrame(decoder, pixels);
    }
    uint32_t channels = 0;
    if (decoder.GetAudioChannels(&channels) == orvia::S_OK && channels > 0) {
        orvia::CAudioBlock block;
        if (decoder.ExtractAudio(block) == orvia::S_OK) {
            if (block.GetSampleRate() != orvia::CFfInProc::kAudioSampleRate || block.GetFrames() == 0)
                Fail("sound of %u frames at %u Hz was extracted", block.GetFrames(), block.GetSampleRate());
        }
    }
    decoder.Close();
    return 0;
}
