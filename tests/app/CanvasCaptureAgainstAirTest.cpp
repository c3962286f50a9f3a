// The canvas pictured by CapturePixels is the picture the output puts on
// air: the running program reads the sample lower third (message 1, its
// plate picture from the samples' picture folder), the canvas view captures
// it at the output's size through its scratch frame-buffer object, keypad /
// sends it to FB1, and once FB1's shared frames stand still the captured
// picture and the air picture agree pixel for pixel, key and premultiplied
// colour, but for a few pixels at the edges of letters. The plate is
// translucent: its key on air is its coverage, and so is the capture's.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "mainframe/MainFrame.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/virtual/SharedFrameReader.h"
#include "output/virtual/StillWriter.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/Image.h"
#include "platform/egl/PngFile.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"
#include "ui/MainFrameWnd.h"
#include "views/MfcglView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace canvas_capture_against_air_test {

// A channel may differ by this much (rounding of the key's blend).
constexpr int kChannelSlack = 8;
// At most this share of the pixels may differ by more (letter edges).
constexpr double kDifferingShare = 0.002;
// Frames read while waiting for the air picture to stand still; a static
// message's frame stands once no other follows it within the quiet time.
constexpr int kSettleFrames = 90;
constexpr auto kAirQuiet = std::chrono::seconds(3);
constexpr auto kAirFirstWait = std::chrono::seconds(20);
constexpr int32_t kAirBuffer = 1;

// The next frame FB1 publishes within `wait`, as a still (straight colour)
// read back; nothing when none comes.
std::optional<orvia::Image> NextAirFrame(orvia::CSharedFrameReader& reader, std::chrono::milliseconds wait,
                                         const std::string& prefix)
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    std::vector<uint8_t> pixels;
    while (std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents();
        int32_t number = -1;
        if ((reader.IsOpen() || reader.Open(kAirBuffer))
            && reader.ReadNext(&pixels, &number) == orvia::CSharedFrameReader::Result::Frame) {
            orvia::CStillWriter still(prefix);
            const orvia::OutputFrame frame{pixels.data(), reader.GetWidth(), reader.GetHeight(), reader.GetStride(),
                                           reader.GetPixelFormat(), number};
            if (!still.WriteFrame(frame))
                return std::nullopt;
            return orvia::ReadPng(still.PathOf(number));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
}

// The channel of a packed 0xRRGGBBAA pixel of straight colour, premultiplied.
int Premultiplied(uint32_t rgba, int shift)
{
    const uint32_t alpha = rgba & 0xFFu;
    return static_cast<int>((((rgba >> shift) & 0xFFu) * alpha + 127u) / 0xFFu);
}

// A captured pixel (premultiplied) against an air pixel (straight).
bool PixelsAgree(uint32_t captured, uint32_t air)
{
    if (std::abs(static_cast<int>(captured & 0xFFu) - static_cast<int>(air & 0xFFu)) > kChannelSlack)
        return false;
    for (const int shift : {24, 16, 8}) {
        if (std::abs(static_cast<int>((captured >> shift) & 0xFFu) - Premultiplied(air, shift)) > kChannelSlack)
            return false;
    }
    return true;
}

// How many pixels of the capture differ from the air picture of its size;
// how many carry ink (a key that is not 0) in the capture.
struct Comparison
{
    int64_t differing = 0;
    int64_t inked = 0;
};

Comparison Compare(const orvia::Image& a, const orvia::Image& b)
{
    Comparison result;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const uint32_t p = a.PixelRGBA(x, y);
            result.inked += (p & 0xFFu) != 0 ? 1 : 0;
            result.differing += PixelsAgree(p, b.PixelRGBA(x, y)) ? 0 : 1;
        }
    }
    return result;
}

bool SamePicture(const orvia::Image& a, const orvia::Image& b)
{
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

TEST(CanvasCaptureAgainstAir, TheCanvasCaptureAtTheOutputsSizeIsThePictureOnAir)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    const orvia::test::TempDir dir;
    const std::string messages = dir.file("messages");
    std::filesystem::create_directories(messages);
    std::filesystem::copy_file(orvia::test::testDataDir() + "/../../samples/messages/00000001.orv",
                               messages + "/00000001.orv");
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.SetString(QStringLiteral("Preference"), QStringLiteral("MESSAGES"), QString::fromStdString(messages));
    store.SetString(QStringLiteral("Preference"), QStringLiteral("IMAGES"),
                    QString::fromStdString(orvia::test::testDataDir() + "/../../samples/images"));
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    if (!app.GetCanvasView())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    CMainFrameWnd* window = app.GetMainWindow();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 5000));
    CMfcglView* view = app.GetCanvasView();
    ASSERT_EQ(app.GetMainFrame()->OnReadMessage(1, std::nullopt), 1);
    app.GetTimelineDoc()->SetCurrentNode(nullptr);
    view->DrawNow();
    orvia::CFrameBuffer* output = view->GetFrameBuffer();
    ASSERT_NE(output, nullptr);
    ASSERT_EQ(output->GetNumber(), 1);
    const int width = output->GetWidth();
    const int height = output->GetHeight();
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 0);

    // The capture: rows bottom first, as GL reads them.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    view->CapturePixels(width, height, pixels.data(), nullptr, nullptr, GL_RGBA, true, nullptr, false);
    orvia::Image captured(width, height);
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.data() + static_cast<size_t>(height - 1 - y) * rowBytes, rowBytes, captured.Row(y));

    // On air: FB1's frames until two in a row are the same picture.
    orvia::CSharedFrameReader reader;
    std::vector<uint8_t> before;
    int32_t last = -1;
    if (reader.Open(1))
        while (reader.ReadNext(&before, &last) == orvia::CSharedFrameReader::Result::Frame) {
        }
    QTest::keyClick(view, Qt::Key_Slash, Qt::KeypadModifier);
    QApplication::processEvents();
    orvia::test::TempDir stills;
    std::optional<orvia::Image> onAir = NextAirFrame(reader, kAirFirstWait, stills.file("fb1_"));
    ASSERT_TRUE(onAir) << "no frame on air";
    bool settled = false;
    for (int frame = 0; frame < kSettleFrames && !settled; ++frame) {
        std::optional<orvia::Image> next = NextAirFrame(reader, kAirQuiet, stills.file("fb1_"));
        settled = !next || SamePicture(*onAir, *next);
        if (next)
            onAir = std::move(next);
    }
    EXPECT_TRUE(settled) << "the air picture kept changing";
    ASSERT_EQ(onAir->width, width);
    ASSERT_EQ(onAir->height, height);

    const Comparison comparison = Compare(captured, *onAir);
    EXPECT_GT(comparison.inked, static_cast<int64_t>(width) * height / 100) << "the lower third is in the capture";
    EXPECT_LE(comparison.differing, static_cast<int64_t>(kDifferingShare * width * height))
        << comparison.differing << " of " << width * height << " pixels differ";

    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace canvas_capture_against_air_test
