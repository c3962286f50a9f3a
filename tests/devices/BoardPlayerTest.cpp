// The board's clip player device: error texts cut to their buffer, the two
// clears, the file picker's answers, the file check, the control panel and
// the recorder the settings name.

#include "devices/boardplayer/BoardPlayerHardware.h"
#include "devices/boardplayer/BoardPlayerRecorder.h"
#include "devices/ports/ClipFileChooser.h"

#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

namespace {

using orvia::devices::CBoardPlayerHardware;

class AnsweringChooser : public orvia::devices::IClipFileChooser
{
public:
    QString ChooseExistingFile(const orvia::devices::ClipFileChoice& choice) override
    {
        asked = choice;
        return answer;
    }
    QString answer;
    orvia::devices::ClipFileChoice asked;
};

void SetSetting(const char* name, const QString& value)
{
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileString(QStringLiteral("Settings"), QString::fromLatin1(name), value);
}

TEST(BoardPlayer, AnErrorTextIsCutToItsBufferAndTerminated)
{
    CBoardPlayerHardware player;
    char buffer[10];
    std::memset(buffer, 'x', sizeof(buffer));
    EXPECT_EQ(player.GetLastErrorText(buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "The Inter");
    EXPECT_EQ(player.GetErrorText(), QStringLiteral("The Internal Clip Player is not available"));
}

TEST(BoardPlayer, AMissingClipFileSetsThePlayersErrorAnExistingOneIsThere)
{
    orvia::test::TempDir dir;
    const std::string clip = dir.file("clip.avi");
    orvia::test::writeFile(clip, "RIFF");
    CBoardPlayerHardware player;
    EXPECT_EQ(player.ClipExists(clip), 1);
    EXPECT_EQ(player.ClipExists(dir.file("missing.avi")), 0);
    EXPECT_EQ(player.GetErrorText(), QStringLiteral("The specified file does not exist"));
}

TEST(BoardPlayer, DeckCommandsFailAndPreRollSucceeds)
{
    CBoardPlayerHardware player;
    EXPECT_FALSE(player.Load(0, "a.avi", 0, 0, 0, 0, 0, 0));
    EXPECT_FALSE(player.Play(0, -1, -1, 0, false));
    EXPECT_FALSE(player.Stop(0));
    EXPECT_FALSE(player.GoTo(0, 10));
    EXPECT_TRUE(player.PreRoll(0, 0, 0, 0));
    EXPECT_TRUE(player.Record(0, -1, -1, -1));
    EXPECT_EQ(player.GetBoardCount(0), 0);
    EXPECT_EQ(player.GetTimeCode(0), 0);
    EXPECT_FALSE(player.Connected(0));
    EXPECT_EQ(player.ActiveBoard(0), 0);
    EXPECT_TRUE(player.Initialize(-1));
    EXPECT_TRUE(player.Shutdown(10000));
}

TEST(BoardPlayer, ClearOfABoardFailsAtOnceClearOfAllTakesItsPauses)
{
    CBoardPlayerHardware player;
    auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(player.Clear(0));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(100));
    started = std::chrono::steady_clock::now();
    EXPECT_TRUE(player.Clear(-1));
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2 * CBoardPlayerHardware::kClearStepMs));
}

TEST(BoardPlayer, ACancelledBrowseEmptiesTheNameAChosenFileReplacesIt)
{
    AnsweringChooser chooser;
    orvia::ScopedService<orvia::devices::IClipFileChooser> installed(&chooser);
    CBoardPlayerHardware player;
    QString name = QStringLiteral("/clips/old.avi");
    EXPECT_FALSE(player.Browse(name));
    EXPECT_TRUE(name.isEmpty());
    EXPECT_EQ(chooser.asked.start, QStringLiteral("/clips/old.avi")) << "the dialog opens at the clip";
    EXPECT_EQ(chooser.asked.title, QStringLiteral("Select AVI File"));
    chooser.answer = QStringLiteral("/clips/new.avi");
    EXPECT_TRUE(player.Browse(name));
    EXPECT_EQ(name, QStringLiteral("/clips/new.avi"));
}

TEST(BoardPlayer, TheControlPanelRunsFromItsSettingWithoutAShell)
{
    orvia::test::LogCapture log;
    CBoardPlayerHardware player;
    int32_t port = 0;
    SetSetting("Clip Player Control Panel", QString());
    EXPECT_FALSE(player.Configure(port));
    EXPECT_EQ(log.Count("Devices", "The setting \"Clip Player Control Panel\" names no program"), 1u);

    orvia::test::TempDir dir;
    const std::string marker = dir.file("ran");
    // The text goes to the program as arguments: no shell makes "; touch" a command.
    SetSetting("Clip Player Control Panel", QStringLiteral("true ; touch %1").arg(QString::fromStdString(marker)));
    EXPECT_TRUE(player.Configure(port));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(marker)));
    SetSetting("Clip Player Control Panel", QStringLiteral("/nonexistent/panel"));
    EXPECT_FALSE(player.Configure(port));
    SetSetting("Clip Player Control Panel", QString());
}

TEST(BoardPlayer, TheRecordersExitStatusIsItsResult)
{
    orvia::devices::CBoardPlayerRecorder recorder;
    SetSetting("Clip Recorder", QStringLiteral("sh -c \"exit 3\""));
    EXPECT_EQ(recorder.RunRecorder(), 3);
    SetSetting("Clip Recorder", QString());
    EXPECT_EQ(recorder.RunRecorder(), -1);
}

} // namespace
