#pragma once

// Clip control panels over recording fake devices: a deck device with
// sixteen ports (their states chosen per test), the audio device, the HD
// board's embedded audio, the clip server's DDR and the board's clip
// player; each records the calls the panel makes.

#include "devices/AllHardware.h"
#include "devices/ClipDevicePlays.h"
#include "devices/DeviceRegistry.h"
#include "platform/prompt/PromptCollector.h"
#include "scene/primitive/ClipData.h"
#include "support/WidgetApplication.h"
#include "ui/clipdevices/ClipFileDoc.h"
#include "ui/clipdevices/clippanel/ClipFileView.h"
#include "ui/clipdevices/clippanel/ClipPanelShared.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace orvia::test {

class FakeClipDevice : public devices::CAllHardware
{
public:
    bool Load(int32_t port, const std::string& clipName, int32_t flags, int32_t inPoint, int32_t outPoint,
              int32_t startOffset, int32_t keyDelay, int32_t audioDelay) override
    {
        (void)startOffset, (void)keyDelay, (void)audioDelay;
        Log("Load " + std::to_string(port) + " " + clipName + " " + std::to_string(flags) + " "
            + std::to_string(inPoint) + " " + std::to_string(outPoint));
        return loads;
    }
    bool Play(int32_t port, int32_t fromFrame, int32_t toFrame, int32_t playArgument, bool loop) override
    {
        (void)playArgument;
        Log("Play " + std::to_string(port) + " " + std::to_string(fromFrame) + " " + std::to_string(toFrame) + " "
            + std::to_string(loop));
        playing = plays;
        return plays;
    }
    bool PreRoll(int32_t, int32_t, int32_t, int32_t) override { return true; }
    bool Record(int32_t port, int32_t, int32_t, int32_t) override
    {
        Log("Record " + std::to_string(port));
        return true;
    }
    bool Stop(int32_t port) override
    {
        Log("Stop " + std::to_string(port));
        playing = false;
        return true;
    }
    bool Jog(int32_t port, int32_t speed) override
    {
        Log("Jog " + std::to_string(port) + " " + std::to_string(speed));
        return true;
    }
    bool GoTo(int32_t port, int32_t frame) override
    {
        Log("GoTo " + std::to_string(port) + " " + std::to_string(frame));
        return true;
    }
    int32_t GetTimeCode(int32_t) override { return position; }
    bool Connected(int32_t port) override
    {
        return port >= 0 && port < static_cast<int32_t>(connected.size()) && connected[static_cast<size_t>(port)];
    }
    int32_t PortState(int32_t port) const override
    {
        return port >= 0 && port < static_cast<int32_t>(states.size()) ? states[static_cast<size_t>(port)] : 0;
    }
    int32_t PortOfLabel(const QString& label) const override { return portOfLabel ? portOfLabel(label) : 0; }
    QString PortListText(int32_t port) const override
    {
        return QString::asprintf("* Port %2d : STOP (deck %d)", port, port);
    }
    bool IsAudioDevice() const override { return audio; }
    bool IsEmbeddedAudio() const override { return embeddedAudio; }
    bool IsClipServerDdr() const override { return clipServer; }
    bool IsServer() const override { return clipServer; }
    bool IsZarn() const override { return zarn; }
    bool IsBoardClipPlayer() const override { return boardPlayer; }
    int32_t GetDelay() const override { return delay; }
    std::string GetHostName() const override { return hostName; }
    bool IsPlaying() override { return playing; }
    int32_t GetDuration() override { return duration; }
    QString GetErrorText() const override { return errorText; }
    HRESULT AddToTimeline() override { return timelineAnswer; }
    bool CanLoop() override { return true; }
    bool Shutdown(int32_t timeLimitMs) override
    {
        Log("Shutdown " + std::to_string(timeLimitMs));
        return true;
    }
    bool Initialize(int32_t timeLimitMs) override
    {
        Log("Initialize " + std::to_string(timeLimitMs));
        return true;
    }
    int32_t SelectChannelAndMode() override
    {
        Log("SelectChannelAndMode");
        return 1;
    }
    bool IsMode4() override { return playlistMode; }

    void Log(const std::string& call) { calls.push_back(call); }
    bool Called(const std::string& call) const
    {
        for (const std::string& each : calls)
            if (each == call)
                return true;
        return false;
    }

    std::vector<std::string> calls;
    std::array<bool, 17> connected{};
    std::array<int32_t, 17> states{};
    std::function<int32_t(const QString&)> portOfLabel;
    bool audio = false;
    bool embeddedAudio = false;
    bool clipServer = false;
    bool zarn = false;
    bool boardPlayer = false;
    int32_t delay = 0;
    std::string hostName;
    bool playlistMode = false;
    bool loads = true;
    bool plays = true;
    bool playing = false;
    int32_t position = 0;
    int32_t duration = 0;
    QString errorText;
    HRESULT timelineAnswer = E_NOTIMPL;
};

class ClipPanelFixture : public ::testing::Test
{
protected:
    ClipPanelFixture()
    {
        WidgetApplication();
        registry.SetDevice(devices::DeviceKind::Zarn, &decks);
        registry.SetDevice(devices::DeviceKind::Audio, &audio);
        registry.SetDevice(devices::DeviceKind::EmbeddedAudio, &embedded);
        registry.SetDevice(devices::DeviceKind::ClipServer, &server);
        registry.SetDevice(devices::DeviceKind::BoardPlayer, &player);
        // Deck lines name their port number ("* Port  3 : ...").
        decks.portOfLabel = [](const QString& label) {
            const qsizetype at = label.indexOf(QStringLiteral("Port"));
            return at < 0 ? -1 : label.mid(at + 4).trimmed().section(QLatin1Char(' '), 0, 0).toInt();
        };
        audio.audio = true;
        embedded.audio = true;
        embedded.embeddedAudio = true;
        // Embedded-audio lines name their output ("2-SolvaneHD ...").
        embedded.portOfLabel = [](const QString& label) { return label.left(1).toInt(); };
        server.clipServer = true;
        decks.zarn = true;
        player.boardPlayer = true;
    }

    CClipFileView& MakePanel()
    {
        CClipFileView::Host host;
        host.outputCount = [this] { return outputs; };
        host.isHdOutput = [this](int32_t number) { return number >= 1 && number <= hdOutputs; };
        host.framesPerSecond = [this] { return framesPerSecond; };
        host.closeAll = [this] { ++closeAlls; };
        host.statusText = [this](const QString& text, uint32_t) { statusTexts.append(text); };
        view = std::make_unique<CClipFileView>(document, shared, &registry, &plays, std::move(host));
        view->OnInitialUpdate();
        return *view;
    }

    QComboBox& List() const { return *static_cast<QComboBox*>(view->Control(CClipFileView::kDeviceList)); }
    QStringList Lines() const
    {
        QStringList lines;
        for (int i = 0; i < List().count(); ++i)
            lines.append(List().itemText(i));
        return lines;
    }
    void Pick(const QString& text)
    {
        ASSERT_GE(List().findText(text), 0) << text.toStdString();
        List().setCurrentIndex(List().findText(text));
        view->OnDeviceSelChange();
    }

    PromptCollector prompts;
    FakeClipDevice decks;
    FakeClipDevice audio;
    FakeClipDevice embedded;
    FakeClipDevice server;
    FakeClipDevice player;
    devices::CDeviceRegistry registry;
    devices::CClipDevicePlays plays{registry};
    CClipFileDoc document;
    ClipPanelShared shared;
    int32_t outputs = -1;
    int32_t hdOutputs = 0;
    float framesPerSecond = 29.97f;
    int closeAlls = 0;
    QStringList statusTexts;
    std::unique_ptr<CClipFileView> view;
};

} // namespace orvia::test
