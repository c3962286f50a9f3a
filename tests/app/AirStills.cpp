#include "AirStills.h"

#include "output/virtual/SharedFrameReader.h"
#include "output/virtual/StillWriter.h"
#include "platform/egl/PngFile.h"

#include <QCoreApplication>
#include <QImage>

#include <chrono>
#include <thread>
#include <vector>

namespace orvia::test {

namespace {
constexpr int32_t kAirStillsFrameBuffer = 1;
constexpr auto kAirStillsWait = std::chrono::seconds(20);
constexpr auto kAirStillsPoll = std::chrono::milliseconds(5);
} // namespace

std::optional<orvia::Image> PublishedStillAfter(orvia::CSharedFrameReader& reader, int32_t after,
                                                const std::string& prefix)
{
    const auto deadline = std::chrono::steady_clock::now() + kAirStillsWait;
    std::vector<uint8_t> pixels;
    while (std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents();
        int32_t number = -1;
        if ((reader.IsOpen() || reader.Open(kAirStillsFrameBuffer))
            && reader.ReadNext(&pixels, &number) == orvia::CSharedFrameReader::Result::Frame && number > after) {
            orvia::CStillWriter still(prefix);
            const orvia::OutputFrame frame{pixels.data(), reader.GetWidth(), reader.GetHeight(), reader.GetStride(),
                                           reader.GetPixelFormat(), number};
            if (!still.WriteFrame(frame))
                return std::nullopt;
            return orvia::ReadPng(still.PathOf(number));
        }
        std::this_thread::sleep_for(kAirStillsPoll);
    }
    return std::nullopt;
}

orvia::Image ImageOfGrab(const QImage& frame)
{
    const QImage shot = frame.convertToFormat(QImage::Format_RGBA8888);
    orvia::Image image(shot.width(), shot.height());
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb p = shot.pixel(x, y);
            image.SetPixelRGBA(x, y,
                               (static_cast<uint32_t>(qRed(p)) << 24) | (static_cast<uint32_t>(qGreen(p)) << 16)
                                   | (static_cast<uint32_t>(qBlue(p)) << 8) | static_cast<uint32_t>(qAlpha(p)));
        }
    }
    return image;
}

} // namespace orvia::test
