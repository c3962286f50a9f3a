// The canvas as the ITV event and SD mix objects ask about it, in the
// program with its windows (Qt's offscreen platform): whether the canvas
// view's frame buffer plays, the frame rate, the scene the view shows, and
// the display options an SD mix hands the view.

#include "app/OrviaApp.h"
#include "document/CurrentTime.h"
#include "platform/egl/EglContext.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/TimelineControlHost.h"
#include "views/MfcglView.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

namespace {

TEST(CanvasTimelineControl, TheTimelineObjectsSeeTheCanvasViewAndItsFrameBuffer)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    static int argc = 1;
    static char name[] = "orvia";
    static char* argv[] = {name, nullptr};
    COrviaApp app(argc, argv);
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    CMfcglView* view = app.GetCanvasView();
    if (!view)
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    orvia::ITimelineControlHost* host = orvia::Service<orvia::ITimelineControlHost>();
    ASSERT_NE(host, nullptr);

    EXPECT_EQ(host->GetShownScene(), view->GetCurrentScene());
    EXPECT_NE(host->GetShownScene(), nullptr);
    EXPECT_DOUBLE_EQ(host->GetFramesPerSecond(), app.GetCurrentTime().GetFramesPerSecond());
    EXPECT_FALSE(host->IsFrameBufferPlaying());
    view->SetPlayState(true);
    EXPECT_TRUE(host->IsFrameBufferPlaying()) << "the view's frame buffer plays";
    view->SetPlayState(false);
    EXPECT_FALSE(host->IsFrameBufferPlaying());

    host->SetMixDisplayOptions(true, false);
    EXPECT_EQ(view->GetMixDisplayOptions(), std::make_pair(true, false));
    host->SetMixDisplayOptions(false, true);
    EXPECT_EQ(view->GetMixDisplayOptions(), std::make_pair(false, true));
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace
