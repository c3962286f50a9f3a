// Writes the frames a running Orvia publishes for one of its frame buffers
// (its shared frames, read-only) as PNG stills with their key in the alpha
// channel: "<prefix>%06d.png" with the frame number.
//
//   save_frames <frame buffer> <prefix> [stills] [seconds] [quiet seconds]
//
// It waits up to `seconds` (default 20) for the frame buffer's frames to
// appear and for `stills` frames (default 1) to be published, starting with
// the frame on air when it opens, writes each as it is read and ends with
// the count written; with `quiet seconds` it ends as well once a still is
// written and no new frame has come for that long (a still message holds
// its one frame). 0 when at least one still
// was written.

#include "output/virtual/SharedFrameReader.h"
#include "output/virtual/StillWriter.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

bool ReadNumber(const char* text, long low, long high, long* value)
{
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || number < low || number > high)
        return false;
    *value = number;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    long frameBuffer = 0;
    long wanted = 1;
    long seconds = 20;
    long quiet = 0;
    if (argc < 3 || argc > 6 || !ReadNumber(argv[1], 0, 99, &frameBuffer) ||
        (argc > 3 && !ReadNumber(argv[3], 1, 100000, &wanted)) ||
        (argc > 4 && !ReadNumber(argv[4], 1, 3600, &seconds)) || (argc > 5 && !ReadNumber(argv[5], 1, 3600, &quiet))) {
        std::fprintf(stderr, "usage: save_frames <frame buffer 0-99> <prefix> [stills 1-100000] [seconds 1-3600] "
                             "[quiet seconds 1-3600]\n");
        return 2;
    }
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    orvia::CSharedFrameReader reader;
    while (!reader.Open(static_cast<int32_t>(frameBuffer))) {
        if (Clock::now() >= deadline) {
            std::fprintf(stderr, "save_frames: FB%ld publishes no frames (is Orvia playing on it?)\n", frameBuffer);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The first still is what the output shows now (a message on air holds
    // its frame), not the older frames the shared memory still keeps.
    reader.SkipToNewest();
    orvia::CStillWriter stills(argv[2]);
    std::vector<uint8_t> pixels;
    int32_t frame = -1;
    auto lastFrame = Clock::now();
    const auto quietEnough = [&] {
        return quiet > 0 && stills.GetWrittenCount() > 0 && Clock::now() - lastFrame >= std::chrono::seconds(quiet);
    };
    while (stills.GetWrittenCount() < wanted && Clock::now() < deadline && !quietEnough()) {
        switch (reader.ReadNext(&pixels, &frame)) {
        case orvia::CSharedFrameReader::Result::Frame: {
            const orvia::OutputFrame shown{pixels.data(), reader.GetWidth(), reader.GetHeight(), reader.GetStride(),
                                           reader.GetPixelFormat(), frame};
            if (!stills.WriteFrame(shown)) {
                std::fprintf(stderr, "save_frames: %s\n", stills.LastError().toUtf8().constData());
                return 1;
            }
            std::printf("%s\n", stills.PathOf(frame).c_str());
            lastFrame = Clock::now();
            break;
        }
        case orvia::CSharedFrameReader::Result::Broken:
            std::fprintf(stderr, "save_frames: FB%ld's frames went away\n", frameBuffer);
            return stills.GetWrittenCount() > 0 ? 0 : 1;
        case orvia::CSharedFrameReader::Result::Missed:
        case orvia::CSharedFrameReader::Result::Nothing:
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            break;
        }
    }
    std::printf("%d stills of FB%ld (%d x %d)\n", stills.GetWrittenCount(), frameBuffer, reader.GetWidth(),
                reader.GetHeight());
    return stills.GetWrittenCount() > 0 ? 0 : 1;
}
