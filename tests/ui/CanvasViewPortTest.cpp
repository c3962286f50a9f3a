// The canvas view as the main frame uses it: a message the main frame reads
// shows in the window's canvas view, with LIVE mode kept across the read;
// the view's render context answers the largest viewport; the stop command
// is posted to the view; the view's child window is the one the main
// frame brings forward.

#include "ui/CanvasViewPort.h"

#include "EditorTestSupport.h"

#include "gl/DualGL.h"
#include "mainframe/MainFrame.h"
#include "platform/gl/EglContext.h"
#include "platform/prompt/PromptService.h"
#include "views/MfcglView.h"

#include "support/TempDir.h"
#include "support/WidgetApplication.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

namespace {

const CS kPortCanvas(640, 360, 1, 1, 0, 0, 25.0f);

int WhitePixels(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            count += qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) > 200 ? 1 : 0;
        }
    return count;
}

TEST(CanvasViewPort, AMessageTheMainFrameReadsShowsInTheCanvasView)
{
    orvia::test::WidgetApplication();
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    CDualGL::Register();
    orvia::PromptService::Instance().SetHeadless(true);
    orvia::test::TempDir dir;
    const std::string path = dir.path() + "/00000042.orv";
    ASSERT_TRUE(orvia::test::WriteTextMessage(path, kPortCanvas, QStringLiteral("Read to canvas")));

    orvia::test::EditorCanvas editor(kPortCanvas);
    CMfcglView view(&editor.Document());
    ASSERT_TRUE(view.OnCreate());
    editor.Outputs().Bind(&view);
    view.AttachFrameBuffer(editor.Outputs().CurrentFrameBuffer());
    view.SetWorkArea(QSize(1280, 1024));
    view.ApplyBackgroundSettings();
    view.resize(640, 360);

    orvia::CCanvasViewPort port(view);
    orvia::ScopedService<orvia::ICanvasView> viewService(&port);
    orvia::ScopedService<CTimelineDoc> documentService(&editor.Document());
    orvia::CMainFrame frame;
    port.SetLive(true);
    ASSERT_TRUE(view.IsLiveRendering());

    QString file = QString::fromStdString(path);
    int32_t number = 0;
    ASSERT_EQ(frame.OpenMessageFile(file, number, orvia::CMainFrame::kPlainRead), 1);
    EXPECT_TRUE(port.IsLive()) << "the read puts LIVE mode back as it was";
    const QImage shown = view.grab().toImage();
    EXPECT_GT(WhitePixels(shown, view.GetCanvasRect()), 200) << "the message's text shows";

    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(port.GetMaximumViewport(&width, &height));
    EXPECT_GE(width, 640);
    EXPECT_GE(height, 360);

    port.PostStopCommand();
    EXPECT_NE(view.GetLastCommand(), orvia::CCanvasViewPort::kCmdStop) << "posted";
    QApplication::processEvents();
    EXPECT_EQ(view.GetLastCommand(), orvia::CCanvasViewPort::kCmdStop);
    EXPECT_FALSE(port.IsFrameBufferPlaying());

    editor.Outputs().Unbind();
    view.DetachDocument();
}

// The main frame brings the canvas view's frame forward before it hands
// the view a command: the child window that holds the view becomes the
// active one; a view outside any child window has none to bring forward.
TEST(CanvasViewPort, ActivatingTheFrameMakesTheViewsChildWindowActive)
{
    orvia::test::WidgetApplication();
    orvia::test::EditorCanvas editor(kPortCanvas);
    QMdiArea area;
    auto* view = new CMfcglView(&editor.Document());
    QMdiSubWindow* canvasFrame = area.addSubWindow(view);
    QMdiSubWindow* otherFrame = area.addSubWindow(new QWidget);
    area.show();
    area.setActiveSubWindow(otherFrame);
    ASSERT_EQ(area.activeSubWindow(), otherFrame);

    orvia::CCanvasViewPort port(*view);
    port.ActivateFrame();
    EXPECT_EQ(area.activeSubWindow(), canvasFrame);

    CMfcglView loose(&editor.Document());
    orvia::CCanvasViewPort loosePort(loose);
    loosePort.ActivateFrame();
    EXPECT_EQ(area.activeSubWindow(), canvasFrame) << "a view outside the area changes nothing";
    view->DetachDocument();
    loose.DetachDocument();
}

} // namespace
