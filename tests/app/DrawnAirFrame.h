#pragma once

// Whether FB1 publishes, within 20 s, a shared frame numbered past `after`
// with something drawn on it (a pixel whose alpha is not 0). The events are
// pumped meanwhile, so the program under test runs on.

#include "output/virtual/SharedFrameReader.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace orvia::test {

inline bool AirShowsADrawnFrame(orvia::CSharedFrameReader& reader, int32_t after)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::vector<uint8_t> pixels;
    while (std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents();
        int32_t number = -1;
        if ((reader.IsOpen() || reader.Open(1)) &&
            reader.ReadNext(&pixels, &number) == orvia::CSharedFrameReader::Result::Frame && number > after) {
            for (size_t at = 3; at < pixels.size(); at += 4) {
                if (pixels[at] != 0)
                    return true;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

} // namespace orvia::test
