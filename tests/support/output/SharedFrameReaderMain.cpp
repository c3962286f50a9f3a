// A program of its own that reads a frame buffer's published frames the way
// another application does: it maps the shared memory read-only, writes
// "ready" into <ready file> once it is open, then takes frames in publication
// order until it has seen <count> of them (or <seconds> have passed) and
// writes one line per frame into <result file>: the frame number, or
// "missed <n>" when frames were overwritten before it could read them.
//
//   orvia_shared_frame_reader <frame buffer> <count> <seconds> <ready file> <result file>

#include "output/virtual/SharedFrameReader.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s <frame buffer> <count> <seconds> <ready file> <result file>\n", argv[0]);
        return 2;
    }
    const int number = std::atoi(argv[1]);
    const int count = std::atoi(argv[2]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[3]));
    orvia::CSharedFrameReader reader;
    while (!reader.Open(number)) {
        if (std::chrono::steady_clock::now() > deadline)
            return 3;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::ofstream(argv[4]) << "ready\n";
    std::ofstream result(argv[5]);
    std::vector<uint8_t> pixels;
    int seen = 0;
    while (seen < count && std::chrono::steady_clock::now() < deadline) {
        int32_t frame = -1;
        uint64_t missed = 0;
        switch (reader.ReadNext(&pixels, &frame, &missed)) {
        case orvia::CSharedFrameReader::Result::Frame:
            result << frame << "\n";
            ++seen;
            break;
        case orvia::CSharedFrameReader::Result::Missed:
            result << "missed " << missed << "\n";
            break;
        case orvia::CSharedFrameReader::Result::Nothing:
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            break;
        case orvia::CSharedFrameReader::Result::Broken:
            result << "broken\n";
            return 4;
        }
    }
    result.flush();
    return seen == count ? 0 : 5;
}
