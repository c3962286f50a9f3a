// A GPU output's full-screen window on an X server of the test's own
// (without an X display the test is skipped): the frame lent to its model
// (32-bit pixels, blue first, bottom row first) is drawn upright and in its
// colours over the whole window, a frame lent after it replaces it, and the
// window's swap interval follows the model's (1 while a play runs, 0 after);
// a click on a GPU output's window touches the output there.

#include "app/QtFullScreenSurfaces.h"
#include "gl/DualGL.h"
#include "output/displays/DisplayCollection.h"
#include "output/displays/SimulatedDisplayBackend.h"
#include "output/gpu/FrameBufferGpu.h"
#include "output/virtual/VirtualOutputWnd.h"
#include "platform/egl/EglContext.h"
#include "platform/services/ServiceSlot.h"
#include "support/LogCapture.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLWindow>
#include <QMouseEvent>
#include <QWindow>
#include <QtGui/qopenglcontext_platform.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace {

constexpr int32_t kSurfaceFrameWidth = 64;
constexpr int32_t kSurfaceFrameHeight = 32;
constexpr int kGlxSwapIntervalQuery = 0x20F1; // GLX_SWAP_INTERVAL_EXT

struct SurfaceBgra
{
    uint8_t b, g, r, a;
};

// Red over green on top, blue and white below (as the output hands frames
// over: the bottom row first), or one colour throughout.
std::vector<uint8_t> SurfaceQuarteredFrame(std::optional<SurfaceBgra> only = std::nullopt)
{
    constexpr SurfaceBgra kRed{0, 0, 255, 255}, kGreen{0, 255, 0, 255}, kBlue{255, 0, 0, 255}, kWhite{255, 255, 255, 255};
    std::vector<uint8_t> frame(static_cast<size_t>(kSurfaceFrameWidth * kSurfaceFrameHeight * 4));
    for (int32_t row = 0; row < kSurfaceFrameHeight; ++row) {
        const bool top = row >= kSurfaceFrameHeight / 2;
        for (int32_t x = 0; x < kSurfaceFrameWidth; ++x) {
            const bool left = x < kSurfaceFrameWidth / 2;
            const SurfaceBgra pixel = only ? *only : top ? (left ? kRed : kGreen) : (left ? kBlue : kWhite);
            uint8_t* at = frame.data() + (static_cast<size_t>(row) * kSurfaceFrameWidth + x) * 4;
            at[0] = pixel.b;
            at[1] = pixel.g;
            at[2] = pixel.r;
            at[3] = pixel.a;
        }
    }
    return frame;
}

QOpenGLWindow* ShownFullScreenWindow()
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        for (QWindow* window : QGuiApplication::topLevelWindows())
            if (auto* gl = qobject_cast<QOpenGLWindow*>(window); gl && gl->isExposed())
                return gl;
    }
    return nullptr;
}

// The swap interval of the window's drawable as GLX reads it; -1 where the
// context is not GLX's or its server has no swap control to ask.
int SurfaceGlxSwapInterval(QOpenGLWindow& window)
{
    QOpenGLContext* context = window.context();
    if (!context || !context->nativeInterface<QNativeInterface::QGLXContext>())
        return -1;
    window.makeCurrent();
    using CurrentDisplayFn = void* (*)();
    using CurrentDrawableFn = unsigned long (*)();
    using ExtensionsFn = const char* (*)(void*, int);
    using QueryDrawableFn = void (*)(void*, unsigned long, int, unsigned int*);
    const auto display = reinterpret_cast<CurrentDisplayFn>(context->getProcAddress("glXGetCurrentDisplay"));
    const auto drawable = reinterpret_cast<CurrentDrawableFn>(context->getProcAddress("glXGetCurrentDrawable"));
    const auto extensions = reinterpret_cast<ExtensionsFn>(context->getProcAddress("glXQueryExtensionsString"));
    const auto query = reinterpret_cast<QueryDrawableFn>(context->getProcAddress("glXQueryDrawable"));
    int interval = -1;
    if (display && drawable && extensions && query && display() && drawable()) {
        const char* names = extensions(display(), 0);
        if (names && std::strstr(names, "GLX_EXT_swap_control")) {
            unsigned int value = 0;
            query(display(), drawable(), kGlxSwapIntervalQuery, &value);
            interval = static_cast<int>(value);
        }
    }
    window.doneCurrent();
    return interval;
}

bool HasSurfaceColour(const QImage& picture, double across, double down, QRgb expected)
{
    if (picture.isNull())
        return false;
    const QRgb pixel = picture.pixel(static_cast<int>(picture.width() * across), static_cast<int>(picture.height() * down));
    return qRed(pixel) == qRed(expected) && qGreen(pixel) == qGreen(expected) && qBlue(pixel) == qBlue(expected);
}

// The window's picture once it shows `expected` at (across, down), or as it
// stands after a few seconds of painting.
QImage GrabShowing(QOpenGLWindow& window, double across, double down, QRgb expected)
{
    QImage picture;
    QElapsedTimer waited;
    waited.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        picture = window.grabFramebuffer();
    } while (!HasSurfaceColour(picture, across, down, expected) && waited.elapsed() < 5000);
    return picture;
}

TEST(FullScreenSurfaces, AWindowShowsItsFrameUprightAndAClickTouchesItsOutput)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X display";
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    int argc = 1;
    char name[] = "orvia_tests_app";
    char* argv[] = {name, nullptr};
    QGuiApplication application(argc, argv);
    {
        orvia::QtFullScreenSurfaces surfaces;
        orvia::ScopedService<orvia::IFullScreenSurfaces> service(&surfaces);
        orvia::CVirtualOutputWnd model(QStringLiteral("Full Screen Surface Test"), nullptr);
        model.SetFullScreen(true);
        const QRect monitor(0, 0, 256, 128);
        ASSERT_TRUE(model.Create(QStringLiteral("Frame Buffer 3"), &monitor));
        const std::vector<uint8_t> frame = SurfaceQuarteredFrame();
        model.LendFrame(frame.data(), kSurfaceFrameWidth, kSurfaceFrameHeight);
        QOpenGLWindow* window = ShownFullScreenWindow();
        ASSERT_NE(window, nullptr) << "the window was not shown";
        EXPECT_EQ(window->title(), QStringLiteral("Frame Buffer 3"));
        EXPECT_TRUE(window->flags().testFlag(Qt::FramelessWindowHint));
        const QImage shown = GrabShowing(*window, 0.25, 0.25, qRgb(255, 0, 0));
        ASSERT_EQ(shown.size(), window->size() * window->devicePixelRatio());
        EXPECT_TRUE(HasSurfaceColour(shown, 0.25, 0.25, qRgb(255, 0, 0))) << "top left";
        EXPECT_TRUE(HasSurfaceColour(shown, 0.75, 0.25, qRgb(0, 255, 0))) << "top right";
        EXPECT_TRUE(HasSurfaceColour(shown, 0.25, 0.75, qRgb(0, 0, 255))) << "bottom left";
        EXPECT_TRUE(HasSurfaceColour(shown, 0.75, 0.75, qRgb(255, 255, 255))) << "bottom right";

        // The next frame, and vertical sync on for a play.
        const std::vector<uint8_t> next = SurfaceQuarteredFrame(SurfaceBgra{0, 128, 255, 255});
        model.LendFrame(next.data(), kSurfaceFrameWidth, kSurfaceFrameHeight);
        model.SetSwapInterval(1);
        EXPECT_TRUE(HasSurfaceColour(GrabShowing(*window, 0.5, 0.5, qRgb(255, 128, 0)), 0.5, 0.5, qRgb(255, 128, 0)))
            << "the next frame";
        const int playing = SurfaceGlxSwapInterval(*window);
        // Black again, with vertical sync off after the play.
        const std::vector<uint8_t> black = SurfaceQuarteredFrame(SurfaceBgra{0, 0, 0, 255});
        model.LendFrame(black.data(), kSurfaceFrameWidth, kSurfaceFrameHeight);
        model.SetSwapInterval(0);
        EXPECT_TRUE(HasSurfaceColour(GrabShowing(*window, 0.5, 0.5, qRgb(0, 0, 0)), 0.5, 0.5, qRgb(0, 0, 0)));
        const int after = SurfaceGlxSwapInterval(*window);
        if (playing >= 0 && after >= 0) {
            EXPECT_EQ(playing, 1);
            EXPECT_EQ(after, 0);
        } else {
            std::printf("The window's swap interval cannot be read back here.\n");
        }
        model.ReleaseLentFrame();
        model.Close();
    }
    // The closed model's window goes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(QGuiApplication::topLevelWindows().isEmpty());
    if (!orvia::EglContext::Root()) {
        std::printf("No GPU output without OpenGL: %s\n", orvia::EglContext::RootError().c_str());
        return;
    }
    {
        // A GPU output on a simulated display over the X screen's corner.
        CDualGL::Register();
        auto backend = std::make_unique<orvia::Output::SimulatedDisplayBackend>();
        for (int32_t i = 1; i <= 2; ++i) {
            orvia::Output::SimulatedDisplay display;
            display.device.deviceName = "\\\\.\\DISPLAY" + std::to_string(i);
            display.device.deviceString = "Orvia Simulated Display";
            display.device.stateFlags =
                orvia::Output::Display::kStateAttached | (i == 1 ? orvia::Output::Display::kStatePrimary : 0u);
            display.modes = orvia::Output::SimulatedDisplayBackend::StandardModes();
            backend->AddDisplay(std::move(display));
        }
        orvia::Output::DisplayCollection displays(std::move(backend));
        displays.SetOutputScreens({"DISPLAY2"});
        displays.Refresh();
        orvia::ScopedService<orvia::Output::DisplayCollection> displaysService(&displays);
        orvia::QtFullScreenSurfaces surfaces;
        orvia::ScopedService<orvia::IFullScreenSurfaces> service(&surfaces);
        orvia::CFrameBufferGpu gpu(nullptr);
        ASSERT_TRUE(gpu.Open(1, 0, 0));
        ASSERT_NE(gpu.GetOutputWindow(), nullptr);
        ASSERT_TRUE(gpu.GetOutputWindow()->IsFullScreen());
        QOpenGLWindow* window = ShownFullScreenWindow();
        ASSERT_NE(window, nullptr) << "the GPU output's window was not shown";
        orvia::test::LogCapture log;
        // Sent as the window system would deliver it (QTest's mouse helpers
        // expect a widget application; this program is a GUI one).
        const QPointF at(10, 10);
        QMouseEvent press(QEvent::MouseButtonPress, at, window->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(window, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, window->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(window, &release);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_EQ(log.Count("Touch", "CFrameBuffer::DoTouch("), 1u) << "the click touched the output";
        gpu.GetOutputWindow()->Close();
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

} // namespace
