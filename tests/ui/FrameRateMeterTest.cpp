// The performance panes: the text and colour of a frame-rate reading, and
// the panes of the main window filled from the canvas view's frame buffer
// (which measures its canvas playbacks while the panes are there).

#include "ui/FrameRateMeter.h"

#include "mainframe/MainFrame.h"
#include "output/framebuffer/FrameBuffer.h"
#include "gl/DualGL.h"
#include "output/playout/PlayTimingStats.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "ui/MainFrameIds.h"
#include "ui/MainFrameWnd.h"
#include "ui/OrviaStatusBar.h"
#include "views/MfcglView.h"

#include "support/WidgetApplication.h"
#include "ui/EditorTestSupport.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int32_t kGreen = 0x00FF00;
constexpr int32_t kRed = 0x0000FF;

TEST(FrameRateMeter, TheReadingsTextAndColourAgainstTheNominalRate)
{
    const struct
    {
        float nominal;
        float measured;
        const char* text;
        int32_t colour;
    } cases[] = {
        // No reading: dashes in green.
        {25.0f, orvia::ui::kNoFrameRate, "-- -- --", kGreen},
        {25.0f, -2000.0f, "-- -- --", kGreen},
        // At or beyond 15 % over and under 25 (28.75 and 21.25).
        {25.0f, 28.75f, "28.75fps", kGreen},
        {25.0f, 60.0f, "60.00fps", kGreen},
        {25.0f, 21.25f, "21.25fps", kRed},
        {25.0f, 3.5f, "3.50fps", kRed},
        // The band 21.25 to 28.75: half = 7 / 2 = 3 frames. Green rises
        // over the lower half, then red falls.
        {25.0f, 22.75f, "22.75fps", 0x0080FF},
        {25.0f, 24.25f, "24.25fps", 0x00FFFF},
        {25.0f, 25.75f, "25.75fps", 0x00FF80},
        {25.0f, 28.0f, "28.00fps", kGreen},
        // 29.97: band 25.47 to 34.47, half 4.
        {29.97f, 29.97f, "29.97fps", 0x00FFDF},
        // A band under two frames a second has no ramp.
        {5.0f, 5.0f, "5.00fps", kGreen},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(orvia::ui::FrameRateText(c.measured), QString::fromLatin1(c.text)) << c.measured;
        EXPECT_EQ(orvia::ui::FrameRateColour(c.nominal, c.measured), c.colour)
            << c.nominal << " " << c.measured << " " << std::hex << orvia::ui::FrameRateColour(c.nominal, c.measured);
    }
}

TEST(FrameRateMeter, ThePanesShowTheCanvasBuffersPlaybackRate)
{
    orvia::test::WidgetApplication();
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    CDualGL::Register();
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    orvia::ServiceOrDefault<orvia::PromptService>().SetSuppressed(true);
    for (const char* key : {"Main Frame", "Canvas", "ToolBar", "Playout", "Preference"})
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QString::fromLatin1(key));
    orvia::ServiceOrDefault<CRegistryStore>().SetDword(QStringLiteral("Preference"), QStringLiteral("SHOW_PERFORMANCE_METER"), 1);
    orvia::CMainFrame core;
    auto window = std::make_unique<CMainFrameWnd>(core);
    ASSERT_TRUE(window->OnCreate());
    COrviaStatusBar* bar = window->GetStatusBar();
    const int last = bar->CommandToIndex(orvia::cmd::ID_INDICATOR_PERFORMANCE_1);
    const int average = bar->CommandToIndex(orvia::cmd::ID_INDICATOR_PERFORMANCE_2);
    ASSERT_EQ(last, 2);
    ASSERT_EQ(average, 3);

    window->OnIdleUpdate();
    EXPECT_EQ(bar->GetPaneText(last), QStringLiteral("-- -- --")) << "no canvas view";
    EXPECT_EQ(bar->GetPaneTextColor(last), kGreen);

    orvia::test::EditorCanvas editor(CS{720, 486, 9, 10, 0, 0, 29.97f});
    auto* view = new CMfcglView(&editor.Document());
    ASSERT_TRUE(view->OnCreate());
    editor.Outputs().Bind(view);
    view->AttachFrameBuffer(editor.CanvasBuffer());
    view->resize(360, 243);
    window->AddCanvasView(view);
    orvia::CFrameBuffer* buffer = view->GetFrameBuffer();
    ASSERT_NE(buffer, nullptr);
    EXPECT_FALSE(buffer->GetTimingStatistics());
    window->OnIdleUpdate();
    EXPECT_TRUE(buffer->GetTimingStatistics()) << "the meter is on: the buffer measures";
    EXPECT_EQ(bar->GetPaneText(average), QStringLiteral("-- -- --")) << "nothing measured yet";

    // A canvas playback of the (still) message measures its frames.
    ASSERT_NE(editor.AddText(QStringLiteral("ORVIA"), 80.0, 120.0, 480, 120), nullptr);
    ASSERT_TRUE(view->StartCanvasPlayback());
    while (view->IsCanvasPlaybackRunning() || buffer->IsCanvasThreadBusy() || buffer->IsCanvasPlayActive())
        QApplication::processEvents();
    ASSERT_GT(buffer->GetTimingStats().GetLastRate(), 0.0f);
    window->OnIdleUpdate();
    EXPECT_EQ(bar->GetPaneText(last), orvia::ui::FrameRateText(buffer->GetTimingStats().GetLastRate()));
    EXPECT_EQ(bar->GetPaneText(average), orvia::ui::FrameRateText(buffer->GetTimingStats().GetAverageRate()));
    EXPECT_EQ(bar->GetPaneTextColor(average),
              orvia::ui::FrameRateColour(29.97f, buffer->GetTimingStats().GetAverageRate()));
    EXPECT_TRUE(bar->GetPaneText(last).endsWith(QStringLiteral("fps")));

    editor.Outputs().Unbind();
    view->DetachDocument();
    window.reset();
    orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QStringLiteral("Preference"));
    orvia::ServiceOrDefault<orvia::PromptService>().SetSuppressed(false);
}

} // namespace
