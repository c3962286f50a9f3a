// The clip control panel over fake devices: the device list and its
// enabling, device selection, the time-code fields' rate, record and play,
// loading per device kind, "OK", and the "AVI Properties" dialog.

#include "ClipPanelFixture.h"

#include "devices/boardplayer/BoardPlayerHardware.h"
#include "devices/ports/PluginClipDevices.h"
#include "platform/services/ServiceSlot.h"
#include "platform/registry/RegistryStore.h"
#include "ui/clipdevices/AVIKeyDelay.h"
#include "ui/controls/TimeCode.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QLineEdit>

#include <algorithm>
#include <filesystem>

namespace orvia::test {
namespace {

class ClipPanelTest : public ClipPanelFixture
{
protected:
    bool Prompted(const QString& text) const
    {
        for (const PromptRecord& record : prompts.Records())
            if (record.text == text)
                return true;
        return false;
    }
    QLineEdit& ClipId() const { return *static_cast<QLineEdit*>(view->Control(CClipFileView::kClipId)); }
};

TEST_F(ClipPanelTest, TheListHoldsConnectedDecksAndOneEmbeddedAudioLinePerHdOutput)
{
    decks.states[1] = 2;
    decks.states[2] = 1; // in use, not connected: not listed
    decks.states[5] = 2;
    outputs = 2;
    hdOutputs = 2;
    embedded.connected = {false, true, true};
    MakePanel();
    const QStringList lines = Lines();
    ASSERT_EQ(lines.size(), 4) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("1-SolvaneHD Embedded Audio "));
    EXPECT_EQ(lines[1], QStringLiteral("2-SolvaneHD Embedded Audio "));
    EXPECT_EQ(lines[2], QStringLiteral("* Port  1 : STOP (deck 1)"));
    EXPECT_EQ(lines[3], QStringLiteral("* Port  5 : STOP (deck 5)"));
    // The first connected deck port is the panel's.
    EXPECT_EQ(view->SelectedPort(), 1);
    EXPECT_EQ(List().currentText(), lines[2]);

    Pick(lines[1]);
    EXPECT_EQ(view->SelectedDevice(), &embedded);
    EXPECT_EQ(view->SelectedPort(), 2);
    EXPECT_TRUE(prompts.Records().empty());
}

// One loaded plug-in serving a clip device.
class OnePluginClipDevice : public devices::IPluginClipDevices
{
public:
    bool HasPlugin(const std::string& title) const override { return title == "Rondel Vexo"; }
    devices::CAllHardware* FindClipDevice(const std::string& title) const override
    {
        return HasPlugin(title) ? device : nullptr;
    }
    std::vector<std::string> ClipDeviceTitles() const override { return {"Rondel Vexo"}; }
    devices::CAllHardware* device = nullptr;
};

TEST_F(ClipPanelTest, APluginsClipDeviceIsListedByTitleAfterTheFixedDevices)
{
    FakeClipDevice pluginDevice;
    OnePluginClipDevice plugins;
    plugins.device = &pluginDevice;
    ScopedService<devices::IPluginClipDevices> installed(&plugins);
    decks.states[1] = 2;
    MakePanel();
    EXPECT_EQ(Lines(), (QStringList{QStringLiteral("* Port  1 : STOP (deck 1)"), QStringLiteral("Rondel Vexo")}));
    Pick(QStringLiteral("Rondel Vexo"));
    EXPECT_EQ(view->SelectedDevice(), &pluginDevice);
}

TEST_F(ClipPanelTest, WithoutDevicesOnlyTheListAndOkAreEnabled)
{
    MakePanel();
    EXPECT_EQ(Lines(), QStringList{QStringLiteral("No devices connected")});
    for (int32_t id : {CClipFileView::kLoad, CClipFileView::kPlay, CClipFileView::kRecord, CClipFileView::kSave,
                       CClipFileView::kTimelineAdd, CClipFileView::kPlayClip, CClipFileView::kConfigure})
        EXPECT_FALSE(view->Control(id)->isEnabled()) << id;
    EXPECT_TRUE(view->Control(CClipFileView::kDeviceList)->isEnabled());
    EXPECT_TRUE(view->Control(CClipFileView::kOk)->isEnabled());

    // A line whose device names no port is refused.
    view->OnDeviceSelChange();
    EXPECT_TRUE(Prompted(QStringLiteral("Invalid device : No devices connected")));
}

TEST_F(ClipPanelTest, TheTimeCodeFieldsRunAtHalfTheRateOfSixtyFrameStandards)
{
    const struct
    {
        float standard;
        float field;
    } cases[] = {{59.94f, 29.97f}, {60.0f, 29.97f}, {50.0f, 50.0f}, {29.97f, 29.97f}, {25.0f, 25.0f}};
    for (const auto& each : cases) {
        framesPerSecond = each.standard;
        MakePanel();
        for (int32_t id : {CClipFileView::kPosition, CClipFileView::kInPoint, CClipFileView::kOutPoint})
            EXPECT_FLOAT_EQ(static_cast<ui::CTimeCode*>(view->Control(id))->GetFrameRate(), each.field)
                << each.standard << " field " << id;
    }
}

TEST_F(ClipPanelTest, RecordArmsThenRecordsOnPlayAndStopsOrDisarms)
{
    decks.states[1] = 2;
    MakePanel();
    ASSERT_EQ(view->SelectedPort(), 1);
    view->OnRecord();
    EXPECT_TRUE(view->IsRecordArmed());
    EXPECT_EQ(view->RecordIcon(), CClipFileView::kIconRecordOn) << "armed: the icon blinks at once";
    view->OnPlay();
    EXPECT_TRUE(decks.Called("Record 1"));
    EXPECT_TRUE(view->IsRecording());
    EXPECT_FALSE(view->IsRecordArmed());
    view->OnRecord();
    EXPECT_TRUE(decks.Called("Stop 1"));
    EXPECT_FALSE(view->IsRecording());
    EXPECT_EQ(view->RecordIcon(), CClipFileView::kIconRecordOff);

    decks.calls.clear();
    view->OnRecord();
    view->OnRecord();
    EXPECT_FALSE(view->IsRecordArmed());
    EXPECT_EQ(view->RecordIcon(), CClipFileView::kIconRecordOff);
    EXPECT_FALSE(decks.Called("Record 1"));
}

// Record on the board's clip player runs the recorder program the settings
// name while the player is shut down, and starts the player again.
TEST_F(ClipPanelTest, RecordOnTheInternalClipPlayerRunsTheRecorderBetweenShutdownAndStart)
{
    TempDir dir;
    const std::string ran = dir.file("recorded");
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileString(QStringLiteral("Settings"), QStringLiteral("Clip Recorder"),
                                                  QString::fromStdString("touch " + ran));
    player.connected[0] = true;
    MakePanel();
    Pick(QStringLiteral("Internal Clip Player"));
    player.calls.clear();
    view->OnRecord();
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileString(QStringLiteral("Settings"), QStringLiteral("Clip Recorder"),
                                                  QString());
    EXPECT_TRUE(std::filesystem::exists(ran)) << "the recorder ran";
    const auto at = [this](const std::string& call) {
        return std::find(player.calls.begin(), player.calls.end(), call) - player.calls.begin();
    };
    ASSERT_TRUE(player.Called("Shutdown -1"));
    ASSERT_TRUE(player.Called("Initialize -1"));
    EXPECT_LT(at("Shutdown -1"), at("Initialize -1"));
}

TEST_F(ClipPanelTest, PlayLoadsTheClipOnceAndPlaysTheDeck)
{
    decks.states[1] = 2;
    MakePanel();
    ClipId().setText(QStringLiteral("tape"));
    view->OnPlay();
    EXPECT_TRUE(decks.Called("Play 1 -1 -1 0"));
    EXPECT_TRUE(view->IsPlaying());
    EXPECT_TRUE(view->IsPositionTimerRunning());
    decks.plays = false;
    view->OnPlay();
    EXPECT_FALSE(view->IsPlaying());
    EXPECT_FALSE(view->IsPositionTimerRunning());
}

TEST_F(ClipPanelTest, LoadingOnTheAudioDevicePlaysToTheEndWithoutVideo)
{
    audio.connected[0] = true;
    MakePanel();
    Pick(QStringLiteral("Audio Hardware"));
    ClipId().setText(QStringLiteral("/clips/sound.wav"));
    view->OnLoad();
    EXPECT_TRUE(audio.Called("Load 0 /clips/sound.wav 2 0 0"));
    EXPECT_EQ(view->OutPoint(), -1);
    EXPECT_TRUE(static_cast<QCheckBox*>(view->Control(CClipFileView::kPlayToEnd))->isChecked());
    view->SavePanelToClip();
    EXPECT_FALSE(view->Clip().GetVideo());
    EXPECT_TRUE(view->Clip().GetAudio());

    audio.loads = false;
    audio.errorText = QStringLiteral("no such file");
    view->OnLoad();
    EXPECT_TRUE(Prompted(QStringLiteral("/clips/sound.wav could not be loaded\nno such file")));
}

TEST_F(ClipPanelTest, TheClipServerAndTheBoardPlayerSayWhyALoadFailed)
{
    server.connected[0] = true;
    player.connected[0] = true;
    MakePanel();
    Pick(QStringLiteral("Quelta DDR"));
    server.loads = false;
    server.errorText = QStringLiteral("event not found");
    ClipId().setText(QStringLiteral("42"));
    view->OnLoad();
    EXPECT_TRUE(Prompted(QStringLiteral("Quelta Event 42 could not be loaded\nevent not found")));

    Pick(QStringLiteral("Internal Clip Player"));
    player.duration = devices::CBoardPlayerHardware::kMinimumCutListFrames;
    ClipId().setText(QStringLiteral("/clips/short.avi"));
    view->OnLoad();
    EXPECT_TRUE(Prompted(QStringLiteral("File cannot be loaded.  Length must be greater than %1 frames")
                             .arg(devices::CBoardPlayerHardware::kMinimumCutListFrames)));
    player.duration = devices::CBoardPlayerHardware::kMinimumCutListFrames + 1;
    view->OnLoad();
    EXPECT_EQ(view->OutPoint(), devices::CBoardPlayerHardware::kMinimumCutListFrames);
}

// Filling the list refreshes the DDR's connection (its channel and mode);
// while it runs its play list a load stops it first and starts at 0,
// otherwise the clip starts where the DDR stands.
TEST_F(ClipPanelTest, TheClipServersModeDecidesWhereItsLoadedClipStarts)
{
    server.connected[0] = true;
    server.position = 40;
    server.duration = 100;
    for (const bool playlist : {false, true}) {
        SCOPED_TRACE(playlist);
        server.playlistMode = playlist;
        server.calls.clear();
        MakePanel();
        EXPECT_TRUE(server.Called("SelectChannelAndMode"));
        Pick(QStringLiteral("Quelta DDR"));
        ClipId().setText(QStringLiteral("42"));
        server.calls.clear();
        view->OnLoad();
        EXPECT_EQ(server.Called("Stop 0"), playlist);
        EXPECT_EQ(view->InPoint(), playlist ? 0 : 40);
        EXPECT_EQ(view->OutPoint(), (playlist ? 0 : 40) + 99);
    }
}

TEST_F(ClipPanelTest, OkStopsTheDeckAndClosesEveryPanel)
{
    decks.states[1] = 2;
    MakePanel();
    view->OnOK();
    EXPECT_TRUE(decks.Called("Stop 1"));
    EXPECT_EQ(closeAlls, 1);
}

TEST_F(ClipPanelTest, AviPropertiesHandsDelaysAtOnceAndCancelGivesTheStartBack)
{
    orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QStringLiteral("Matrox"));
    orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QStringLiteral("AVIFormat"));
    player.connected[0] = true;
    MakePanel();
    Pick(QStringLiteral("Internal Clip Player"));
    view->SetDelays(2, 3, 4);
    view->OnAVIProperties();
    CAVIKeyDelay* dialog = view->PropertiesDialog();
    ASSERT_NE(dialog, nullptr);
    // First run: latency 0 and MPEG-2, both stored.
    EXPECT_EQ(dialog->Latency(), 0);
    EXPECT_FALSE(dialog->IsDvChosen());
    EXPECT_EQ(orvia::ServiceOrDefault<CRegistryStore>().GetDword(QStringLiteral("Matrox"), QStringLiteral("Delay"), 99), 0u);
    EXPECT_EQ(orvia::ServiceOrDefault<CRegistryStore>().GetDword(QStringLiteral("AVIFormat"), QStringLiteral("Type"), 99), 0u);
    dialog->OnKeyDelayChange(7.6);
    EXPECT_EQ(view->KeyDelay(), 7);
    EXPECT_EQ(view->AudioDelay(), 3);
    dialog->reject();
    EXPECT_EQ(view->KeyDelay(), 2);
    EXPECT_EQ(view->AudioDelay(), 3);
    EXPECT_EQ(view->LoopFrame(), 4);

    // OK with the stored codec writes only the latency; DV is stored as 1.
    view->OnAVIProperties();
    dialog = view->PropertiesDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->OnLatencyChange(40);
    player.calls.clear();
    dialog->accept();
    EXPECT_EQ(orvia::ServiceOrDefault<CRegistryStore>().GetDword(QStringLiteral("Matrox"), QStringLiteral("Delay"), 99), 40u);
    EXPECT_FALSE(player.Called("Stop 0")) << "the clip is not opened again";
    view->OnAVIProperties();
    dialog = view->PropertiesDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->ChooseCodec(CAVIKeyDelay::kCodecDv);
    dialog->accept();
    EXPECT_EQ(orvia::ServiceOrDefault<CRegistryStore>().GetDword(QStringLiteral("AVIFormat"), QStringLiteral("Type"), 99), 1u);
    EXPECT_TRUE(player.Called("Stop 0")) << "the player opens the clip again";
}

// A key made before without a latency: the player's own output delay.
TEST_F(ClipPanelTest, AviPropertiesStartFromThePlayersOwnDelayWhenNoLatencyIsStored)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.DeleteKey(QStringLiteral("Matrox"));
    store.CreateKey(QStringLiteral("Matrox"));
    player.connected[0] = true;
    player.delay = 12;
    MakePanel();
    Pick(QStringLiteral("Internal Clip Player"));
    view->OnAVIProperties();
    CAVIKeyDelay* dialog = view->PropertiesDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Latency(), 12);
    dialog->reject();
    store.DeleteKey(QStringLiteral("Matrox"));
}

// The DDR's loads name the server that holds the event; a deck's loop is
// saved off by its kind, whatever its line says.
TEST_F(ClipPanelTest, TheClipServersLoadNamesItsHostOnTheStatusLine)
{
    server.connected[0] = true;
    server.duration = 10;
    MakePanel();
    Pick(QStringLiteral("Quelta DDR"));
    ClipId().setText(QStringLiteral("42"));
    view->OnLoad();
    EXPECT_TRUE(statusTexts.isEmpty()) << "no host without a connection";
    server.hostName = "ddr.studio";
    view->OnLoad();
    ASSERT_FALSE(statusTexts.isEmpty());
    EXPECT_EQ(statusTexts.last(), QStringLiteral("Clip server event 42 loaded from ddr.studio"));
    server.loads = false;
    statusTexts.clear();
    view->OnLoad();
    EXPECT_TRUE(statusTexts.isEmpty()) << "a failed load names no host";
}

TEST_F(ClipPanelTest, AviPropertiesOfTheClipServerShowOnlyTheDelays)
{
    server.connected[0] = true;
    MakePanel();
    Pick(QStringLiteral("Quelta DDR"));
    view->OnAVIProperties();
    CAVIKeyDelay* dialog = view->PropertiesDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Clip Properties"));
    EXPECT_FALSE(dialog->HasCodecChoice());
    dialog->reject();
}

} // namespace
} // namespace orvia::test
