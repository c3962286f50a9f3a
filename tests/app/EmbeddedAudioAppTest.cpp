// The HD board's embedded audio in the running program over one simulated
// HD board: Window > "&Clip Control Panel" lists the board's embedded-audio
// line, whose "&Browse" is on and "Play to &End" off, and Load, Play and
// Stop on it reach the board's driver; a clip naming the device plays on
// the same board through the clip devices' service.

#include "app/OrviaApp.h"

#include "document/commands/CommandIds.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/ClipDevices.h"
#include "scene/primitive/ClipData.h"
#include "support/ProgramArguments.h"
#include "support/SimHdBoards.h"
#include "support/TempDir.h"
#include "ui/MainFrameWnd.h"
#include "ui/clipdevices/ClipPanelTemplate.h"
#include "ui/clipdevices/clippanel/ClipFileView.h"
#include "views/MfcglView.h"

#include <QComboBox>
#include <QCoreApplication>

#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(OrviaAppEmbeddedAudio, TheClipPanelPlaysASoundOnTheHdBoard)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    orvia::test::SimHdBoards sim(1);
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    orvia::PromptCollector prompts(orvia::PromptCollector::Scope::Process);
    CMainFrameWnd* window = app.GetMainWindow();
    if (!window || !app.GetCanvasView())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    auto* panels = orvia::Service<CClipPanelTemplate>();
    ASSERT_NE(panels, nullptr);
    ASSERT_TRUE(orvia::test::SimHdBoards::Loaded());

    ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_CLIP_CONTROL_PANEL));
    CClipFileView* panel = panels->FirstPanel();
    ASSERT_NE(panel, nullptr);
    const QString line = QStringLiteral("1-SolvaneHD Embedded Audio ");
    auto* list = static_cast<QComboBox*>(panel->Control(CClipFileView::kDeviceList));
    ASSERT_GE(list->findText(line), 0) << "no embedded-audio line for the HD output";
    ASSERT_TRUE(panel->SelectListLine(line));
    EXPECT_EQ(panel->SelectedPort(), 1);
    // A sound file is browsed for and plays whole.
    EXPECT_TRUE(panel->Control(CClipFileView::kBrowse)->isEnabled());
    EXPECT_FALSE(panel->Control(CClipFileView::kPlayToEnd)->isEnabled());

    orvia::test::TempDir temp;
    const std::string sound = temp.path() + "/voice.wav";
    std::ofstream(sound) << "RIFF";
    orvia::test::SimHdBoards::ClearRecord();
    panel->SetClipId(QString::fromStdString(sound));
    panel->OnLoad();
    EXPECT_EQ(orvia::test::SimHdBoards::LinesStartingWith("LoadAudioFile(0, " + sound + ")").size(), 1u);
    panel->OnPlay();
    EXPECT_TRUE(panel->IsPlaying());
    EXPECT_EQ(orvia::test::SimHdBoards::LinesStartingWith("PlayAudioFile(0)").size(), 1u);
    panel->OnStop();
    EXPECT_FALSE(orvia::test::SimHdBoards::LinesStartingWith("StopPlayAudioFile(0)").empty());

    // A clip on the panel's first line: loaded and played on the same board.
    orvia::IClipDevices* clips = orvia::Service<orvia::IClipDevices>();
    ASSERT_NE(clips, nullptr);
    CClipData clip;
    clip.SetDeviceName("1-SolvaneHD Embedded Audio ");
    clip.SetClip(1, line.toStdString(), 0, CClipData::kToEnd, 0);
    clip.SetClipName(sound);
    clip.SetFlags(CClipData::kAudio, true);
    orvia::test::SimHdBoards::ClearRecord();
    EXPECT_TRUE(clips->Play(clip, 0));
    EXPECT_EQ(orvia::test::SimHdBoards::LinesStartingWith("LoadAudioFile(0, " + sound + ")").size(), 1u);
    EXPECT_EQ(orvia::test::SimHdBoards::LinesStartingWith("PlayAudioFile(0)").size(), 1u);
    EXPECT_TRUE(clips->Stop(clip));
    for (const orvia::PromptRecord& record : prompts.Records())
        ADD_FAILURE() << record.text.toStdString();
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace
