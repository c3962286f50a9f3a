// The canvas keys that act on outputs and on the message file, through the
// real main window: keypad / puts the canvas message on FB1's shared frames
// (cued, then shown: events 39 and 40), Alt+F5 deletes the message file
// without asking while "CONFIRMONERASE" is off and reports a file that is
// gone, and Ctrl+Shift+PgUp leaves the outputs alone while one of them plays.

#include "app/OrviaApp.h"
#include "core/preferences/Preferences.h"
#include "document/TimelineDoc.h"
#include "mainframe/MainFrame.h"
#include "output/FrameBufferManager.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/virtual/SharedFrameReader.h"
#include "platform/egl/EglContext.h"
#include "platform/paths/PathService.h"
#include "platform/prompt/PromptService.h"
#include "scene/ports/PluginEvents.h"
#include "platform/services/ServiceSlot.h"
#include "support/AnsweringPresenter.h"
#include "support/LogCapture.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"
#include "ui/MainFrameWnd.h"
#include "views/MfcglView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>

#include "DrawnAirFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

namespace canvas_output_keys_test {

// The frame events the plug-ins hear, in order.
class FrameEventLog : public orvia::IPluginEvents
{
public:
    void FireEventEx(int32_t code, const orvia::Variant& argument) override
    {
        (void)argument;
        codes.push_back(code);
    }
    std::vector<int32_t> codes;
};

void PressCanvasKey(CMfcglView& view, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(&view, key, modifiers);
    QApplication::processEvents();
}

TEST(CanvasOutputKeys, KeypadSlashSendsTheMessageToAirAndAltF5DeletesItsFile)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    if (!app.GetCanvasView())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    const std::filesystem::path folder = orvia::ServiceOrDefault<orvia::PathService>().MessagesFolder();
    std::filesystem::create_directories(folder);
    const std::filesystem::path message = folder / "00000001.orv";
    std::filesystem::copy_file(orvia::test::testDataDir() + "/../../samples/messages/00000001.orv", message,
                               std::filesystem::copy_options::overwrite_existing);
    CMainFrameWnd* window = app.GetMainWindow();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 5000));
    CMfcglView* view = app.GetCanvasView();
    ASSERT_EQ(app.GetMainFrame()->OnReadMessage(1, std::nullopt), 1);

    {
        FrameEventLog events;
        orvia::ScopedService<orvia::IPluginEvents> installed(&events);
        orvia::CSharedFrameReader reader;
        int32_t last = -1;
        std::vector<uint8_t> pixels;
        if (reader.Open(1))
            while (reader.ReadNext(&pixels, &last) == orvia::CSharedFrameReader::Result::Frame) {
            }
        PressCanvasKey(*view, Qt::Key_Slash, Qt::KeypadModifier);
        EXPECT_TRUE(orvia::test::AirShowsADrawnFrame(reader, last)) << "FB1 publishes the message sent";
        const auto cued = std::find(events.codes.begin(), events.codes.end(), 39);
        ASSERT_NE(cued, events.codes.end()) << "the frame is cued";
        EXPECT_NE(std::find(cued, events.codes.end(), 40), events.codes.end()) << "then on the output";
    }

    // Start All while an output plays leaves every output as it is.
    {
        orvia::IFrameBufferManager* manager = view->GetFrameBufferMgr();
        ASSERT_NE(manager, nullptr);
        auto* second = dynamic_cast<orvia::CFrameBuffer*>(manager->GetFrameBuffer(2));
        auto* first = dynamic_cast<orvia::CFrameBuffer*>(manager->GetFrameBuffer(1));
        if (second && first) {
            second->SetPlaying(true);
            const bool firstPlayed = first->IsPlaying();
            PressCanvasKey(*view, Qt::Key_PageUp, Qt::ControlModifier | Qt::ShiftModifier);
            EXPECT_EQ(first->IsPlaying(), firstPlayed);
            second->SetPlaying(false);
        }
    }

    // "CONFIRMONERASE" off: Alt+F5 deletes message 1's file at once; again,
    // the file is gone.
    app.GetMainFrame()->Preferences().Set(orvia::PrefInt::ConfirmOnErase, 0);
    app.GetTimelineDoc()->SetMessageNumber(1);
    ASSERT_EQ(std::filesystem::path(app.GetTimelineDoc()->GetMessagePathName().toStdString()), message);
    orvia::test::LogCapture log;
    PressCanvasKey(*view, Qt::Key_F5, Qt::AltModifier);
    EXPECT_FALSE(std::filesystem::exists(message));
    PressCanvasKey(*view, Qt::Key_F5, Qt::AltModifier);
    EXPECT_EQ(log.Count("StatusText", message.filename().string() + " Deleted"), 1u);
    EXPECT_EQ(log.Count("StatusText", message.filename().string() + " Cannot Delete"), 1u);

    // With the question on, Cancel keeps the file, and the next keypad
    // digit starts a new message number.
    app.GetMainFrame()->Preferences().Set(orvia::PrefInt::ConfirmOnErase, 1);
    std::ofstream(message, std::ios::binary) << "message";
    app.GetTimelineDoc()->SetNumberEntryRestart(false);
    auto answers = std::make_shared<orvia::test::AnsweringPresenter>(orvia::IDCANCEL);
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(false);
    orvia::ServiceOrDefault<orvia::PromptService>().SetPresenter(answers);
    PressCanvasKey(*view, Qt::Key_F5, Qt::AltModifier);
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    ASSERT_EQ(answers->texts.size(), 1);
    EXPECT_TRUE(answers->texts.front().startsWith(QStringLiteral("Delete Message?\n"))) << answers->texts.front().toStdString();
    EXPECT_TRUE(std::filesystem::exists(message));
    EXPECT_TRUE(app.GetTimelineDoc()->IsNumberEntryRestart());

    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace canvas_output_keys_test
