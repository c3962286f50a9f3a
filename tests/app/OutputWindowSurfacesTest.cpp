// The virtual output's on-screen window, made through the application's
// window surfaces on a real CFrameBufferVirtual: it opens as a top-level
// window with the output's title at its saved place, shows the output's
// picture upright in the letterboxed rectangle with bars beside it, follows
// the output's hidden state, and a close by the operator keeps its place and
// leaves the output to make it again when it draws, also from the display
// thread.

#include "app/QtOutputWindowSurfaces.h"
#include "output/compositor/FrameBufferObject.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "output/virtual/VirtualOutputWnd.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "support/WidgetApplication.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using orvia::CFrameBufferVirtual;
using orvia::CVirtualOutputWnd;

QWidget* FindOutputWindow(const QString& title)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowTitle() == title)
            return widget;
    }
    return nullptr;
}

class OutputWindowSurface : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
        const QString section = QStringLiteral("Virtual Output");
        store.WriteProfileInt(section, QStringLiteral("Left"), 30);
        store.WriteProfileInt(section, QStringLiteral("Top"), 60);
        store.WriteProfileInt(section, QStringLiteral("Right"), 430);
        store.WriteProfileInt(section, QStringLiteral("Bottom"), 460);
        store.WriteProfileInt(section, QStringLiteral("ShowState"), CVirtualOutputWnd::kShowNormal);
    }
    // Runs what was queued for the user-interface thread, deletions too.
    static void Settle()
    {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    orvia::QtOutputWindowSurfaces m_surfaces;
    orvia::ScopedService<orvia::IOutputWindowSurfaces> m_service{&m_surfaces};
};

TEST_F(OutputWindowSurface, ShowsTheOutputsPictureUprightLetterboxedAtItsPlace)
{
    CFrameBufferVirtual output(nullptr, 2); // 1920 x 1080
    output.SetNumber(7);
    ASSERT_TRUE(output.Open(1, 0, 0));
    Settle();
    QWidget* window = FindOutputWindow(QStringLiteral("Frame Buffer 7"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(window->geometry(), QRect(30, 60, 400, 400));

    // A still: the bottom half red, the top half green (rows bottom first,
    // blue-green-red-alpha in memory).
    std::vector<uint8_t> still(static_cast<size_t>(1920) * 1080 * 4);
    for (int32_t row = 0; row < 1080; ++row) {
        for (int32_t x = 0; x < 1920; ++x) {
            uint8_t* p = still.data() + (static_cast<size_t>(row) * 1920 + x) * 4;
            const bool bottom = row < 540;
            p[0] = 0;
            p[1] = bottom ? 0 : 255;
            p[2] = bottom ? 255 : 0;
            p[3] = 255;
        }
    }
    ASSERT_TRUE(output.ShowPicture(still.data()));
    Settle();
    const QImage shown = window->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(400, 400));
    // 1920 x 1080 in 400 x 400: 400 x 225 from y 87.
    EXPECT_EQ(output.GetOutputWindow()->GetPictureRect(), QRect(0, 87, 400, 225));
    EXPECT_EQ(QColor(shown.pixel(200, 100)), QColor(0, 255, 0)) << "the top of the picture is its last rows";
    EXPECT_EQ(QColor(shown.pixel(200, 300)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(shown.pixel(200, 40)), window->palette().color(QPalette::Button)) << "the bar above";

    output.SetHidden(true);
    Settle();
    EXPECT_FALSE(window->isVisible());
    output.SetHidden(false);
    Settle();
    EXPECT_TRUE(window->isVisible());
}

TEST_F(OutputWindowSurface, AClosedWindowKeepsItsPlaceAndIsMadeAgainWhenTheOutputDraws)
{
    CFrameBufferVirtual output(nullptr, 2);
    output.SetNumber(8);
    ASSERT_TRUE(output.Open(1, 0, 0));
    Settle();
    QWidget* window = FindOutputWindow(QStringLiteral("Frame Buffer 8"));
    ASSERT_NE(window, nullptr);
    window->move(90, 120);
    Settle();
    window->close();
    Settle();
    Settle();
    ASSERT_NE(output.GetOutputWindow(), nullptr);
    EXPECT_FALSE(output.GetOutputWindow()->IsAlive());
    const CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    EXPECT_EQ(store.GetProfileInt(QStringLiteral("Virtual Output"), QStringLiteral("Left"), 0), 90);
    EXPECT_EQ(store.GetProfileInt(QStringLiteral("Virtual Output"), QStringLiteral("Top"), 0), 120);
    EXPECT_EQ(FindOutputWindow(QStringLiteral("Frame Buffer 8")), nullptr) << "the closed window is gone";

    // The next drawn frame makes it again, where it was.
    ASSERT_TRUE(output.ShowPicture(output.GetWindowPixels().data()));
    Settle();
    QWidget* again = FindOutputWindow(QStringLiteral("Frame Buffer 8"));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(again->geometry().topLeft(), QPoint(90, 120));
}

// Frames come from the output's display thread, and a window the operator
// closed is made again from there: the window work is done on the
// user-interface thread.
TEST_F(OutputWindowSurface, FramesAndANewWindowFromAnotherThreadReachTheScreen)
{
    CFrameBufferVirtual output(nullptr, 0); // 720 x 486
    output.SetNumber(9);
    ASSERT_TRUE(output.Open(1, 0, 0));
    Settle();
    QWidget* window = FindOutputWindow(QStringLiteral("Frame Buffer 9"));
    ASSERT_NE(window, nullptr);
    window->close();
    Settle();
    ASSERT_EQ(FindOutputWindow(QStringLiteral("Frame Buffer 9")), nullptr);

    std::vector<uint8_t> blue(static_cast<size_t>(720) * 486 * 4);
    for (size_t i = 0; i < blue.size(); i += 4) {
        blue[i] = 255;
        blue[i + 3] = 255;
    }
    std::thread display([&] { EXPECT_TRUE(output.ShowPicture(blue.data())); });
    display.join();
    Settle();
    QWidget* again = FindOutputWindow(QStringLiteral("Frame Buffer 9"));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isVisible());
    const QRect picture = output.GetOutputWindow()->GetPictureRect();
    const QImage shown = again->grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(picture.center())), QColor(0, 0, 255));
}

// The display shows the window with each frame it draws: a window the
// operator minimised stays minimised through the frames (its model takes
// every one), and brought back it shows the last of them.
TEST_F(OutputWindowSurface, AWindowTheOperatorMinimisedStaysSoWhileFramesComeAndShowsTheLastWhenRestored)
{
    CFrameBufferVirtual output(nullptr, 0); // 720 x 486
    output.SetNumber(10);
    ASSERT_TRUE(output.Open(1, 0, 0));
    Settle();
    QWidget* window = FindOutputWindow(QStringLiteral("Frame Buffer 10"));
    ASSERT_NE(window, nullptr);
    window->showMinimized();
    Settle();
    CVirtualOutputWnd* model = output.GetOutputWindow();
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->IsMinimized());

    std::vector<uint8_t> green(static_cast<size_t>(720) * 486 * 4);
    for (size_t i = 0; i < green.size(); i += 4) {
        green[i + 1] = 255;
        green[i + 3] = 255;
    }
    const int64_t drawnBefore = model->GetFramesDrawn();
    for (int32_t frame = 0; frame < 5; ++frame) {
        std::thread display([&] { EXPECT_TRUE(output.ShowPicture(green.data())); });
        display.join();
        Settle();
    }
    EXPECT_EQ(model->GetFramesDrawn(), drawnBefore + 5);
    EXPECT_TRUE(model->IsMinimized());
    EXPECT_TRUE(window->isMinimized()) << "the frames left the operator's minimised window so";

    window->showNormal();
    Settle();
    EXPECT_FALSE(model->IsMinimized());
    EXPECT_TRUE(window->isVisible());
    const QRect picture = model->GetPictureRect();
    const QImage shown = window->grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(picture.center())), QColor(0, 255, 0));
}

// A mirror window (a preview clone) of a buffer that has no canvas picture
// yet says so in white on black, half-way up its left edge.
TEST_F(OutputWindowSurface, AMirrorOfABufferNotYetActivatedSaysSo)
{
    CFrameBufferVirtual output(nullptr, 2);
    CVirtualOutputWnd mirror(QStringLiteral("Preview Clone 5"), &output, CVirtualOutputWnd::Mirror{});
    ASSERT_TRUE(mirror.Create(QStringLiteral("Preview Clone Window"), nullptr));
    Settle();
    QWidget* window = FindOutputWindow(QStringLiteral("Preview Clone Window"));
    ASSERT_NE(window, nullptr);
    window->resize(640, 360);
    Settle();
    ASSERT_EQ(mirror.GetMirrorLabel(), QStringLiteral("Not yet activated"));
    const QImage shown = window->grab().toImage();
    int32_t lit = 0;
    int32_t litBelow = 0;
    for (int32_t y = 0; y < shown.height(); ++y) {
        for (int32_t x = 0; x < shown.width(); ++x) {
            if (QColor(shown.pixel(x, y)).lightness() > 128)
                ++(y < shown.height() / 2 + 2 ? lit : litBelow);
        }
    }
    EXPECT_GT(lit, 0) << "the text is written";
    EXPECT_GT(lit, 4 * litBelow) << "on black, its baseline half-way up (descenders below it)";
    EXPECT_EQ(QColor(shown.pixel(shown.width() - 1, shown.height() - 1)), QColor(Qt::black));

    // "+" typed in the window raises the labels' height and the mirror
    // draws its label again; "-" lowers it.
    const int32_t height = CVirtualOutputWnd::GetLabelFontHeight();
    const int64_t draws = mirror.GetMirrorDraws();
    QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier, QStringLiteral("+"));
    QApplication::sendEvent(window, &plus);
    EXPECT_EQ(CVirtualOutputWnd::GetLabelFontHeight(), height + 1);
    EXPECT_EQ(mirror.GetMirrorDraws(), draws + 1);
    QKeyEvent minus(QEvent::KeyPress, Qt::Key_Minus, Qt::NoModifier, QStringLiteral("-"));
    QApplication::sendEvent(window, &minus);
    EXPECT_EQ(CVirtualOutputWnd::GetLabelFontHeight(), height);
    Settle();
}

// A mirror that drew its buffer's canvas picture shows it over the whole
// client area with "FB %d" at half opacity in its lower left corner, and
// keeps showing it when it is painted again without a GL context.
TEST_F(OutputWindowSurface, AMirrorShowsItsBuffersCanvasPictureLabelledAndKeepsItWithoutAContext)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    std::string error;
    std::unique_ptr<orvia::EglContext> context = orvia::EglContext::Create(64, 64, {}, &error);
    ASSERT_NE(context, nullptr) << error;
    ASSERT_TRUE(context->MakeCurrent());
    CFrameBufferVirtual output(nullptr, 2);
    output.SetNumber(8);
    CVirtualOutputWnd mirror(QStringLiteral("Preview Clone 8"), &output, CVirtualOutputWnd::Mirror{});
    ASSERT_TRUE(mirror.Create(QStringLiteral("Preview Clone Window"), nullptr));
    Settle();
    QWidget* window = FindOutputWindow(QStringLiteral("Preview Clone Window"));
    ASSERT_NE(window, nullptr);
    window->resize(320, 180);
    Settle();
    ASSERT_TRUE(output.CreateCanvasFBO(32, 18, false, 0));
    orvia::CFrameBufferObject* canvas = output.GetCanvasFBO();
    ASSERT_NE(canvas, nullptr);
    ASSERT_TRUE(canvas->Bind());
    glViewport(0, 0, 32, 18);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    canvas->Unbind();
    ASSERT_TRUE(mirror.DrawMirror());
    Settle();

    for (const bool withContext : {true, false}) {
        SCOPED_TRACE(withContext);
        if (!withContext) {
            context->DoneCurrent();
            window->update();
            Settle();
        }
        const QImage shown = window->grab().toImage();
        ASSERT_EQ(shown.size(), QSize(320, 180));
        EXPECT_EQ(QColor(shown.pixel(300, 10)), QColor(0, 255, 0)) << "the canvas picture";
        int32_t labelBelow = 0;
        int32_t labelAbove = 0;
        for (int32_t y = 0; y < shown.height(); ++y) {
            for (int32_t x = 0; x < shown.width(); ++x) {
                const QColor pixel(shown.pixel(x, y));
                if (pixel.red() > 64)
                    ++(y >= shown.height() / 2 ? labelBelow : labelAbove);
                EXPECT_LT(pixel.red(), 200) << "half opacity, never full white";
                if (pixel.red() >= 200)
                    return;
            }
        }
        EXPECT_GT(labelBelow, 0) << "the label is written";
        EXPECT_GT(labelBelow, 4 * labelAbove) << "in the lower part";
    }
    context.reset();
}

} // namespace
