// The effects-board output on a simulated board: opening, standards,
// genlock, the output mode, the pre-roll, the graphics channel, the keyer
// and ANC options, stills, the captured input and the advanced settings.

#include "EffectsBoardTestSupport.h"
#include "output/effectsboard/EffectsBoardClock.h"
#include "output/effectsboard/LtvDdrLibrary.h"
#include "output/effectsboard/framebuffer/FrameBufferLeitch.h"
#include "output/ports/BoardSettingsDialogs.h"
#include "output/ports/OutputPlugins.h"
#include "platform/dispatch/Variant.h"
#include "scene/ports/PluginEvents.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/services/ServiceSlot.h"
#include "support/TempDir.h"

#include <dlfcn.h>

#include <QStringList>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

using orvia::CFrameBufferLeitch;
using orvia::CLtvDdrLibrary;
using orvia::test::CountedSleeps;
using orvia::test::LtvSimEntry;
using orvia::test::LtvSimSetKnob;
using orvia::test::OpenEffectsBoard;

class AcceptingBoardDialogs : public orvia::IBoardSettingsDialogs
{
public:
    bool EditEffectsBoardSettings(void*, orvia::EffectsBoardAdvancedSettings* settings) override
    {
        seen = *settings;
        settings->outputMode = 9;
        settings->lineOffset = -4;
        settings->optionWord = 0x1100;
        return true;
    }
    orvia::EffectsBoardAdvancedSettings seen;
};

TEST(EffectsBoardFrameBuffer, OpensTheBoardAndTakesItsStandard)
{
    OpenEffectsBoard board;
    ASSERT_TRUE(board.opened);
    EXPECT_EQ(board.buffer->GetOutputKind(), 32);
    EXPECT_EQ(board.buffer->GetBoardNum(), 0);
    EXPECT_EQ(board.buffer->GetBoardType(), "Vexo");
    EXPECT_EQ(board.buffer->GetBoardModel(), 0x965610B5u);
    uint32_t word = 0;
    ASSERT_TRUE(board.buffer->GetStandard(&word));
    EXPECT_EQ(word, 528u) << "the board powers on at 525";
    EXPECT_FALSE(board.buffer->Open(2, 0, 0)) << "only one board at a time";
    EXPECT_FALSE(board.buffer->IsHD());
    QString serial;
    ASSERT_TRUE(board.buffer->GetSerialNumber(&serial));
    EXPECT_EQ(serial, "SIMVEXO0000");
    EXPECT_TRUE(board.buffer->HasVideoInput());
}

TEST(EffectsBoardFrameBuffer, SecondModelIsNamedByItsStreams)
{
    OpenEffectsBoard board(true);
    ASSERT_TRUE(board.opened);
    EXPECT_EQ(board.buffer->GetBoardType(), "Vexo2");
}

TEST(EffectsBoardFrameBuffer, StandardsGoToTheBoardAndBack)
{
    OpenEffectsBoard board;
    ASSERT_TRUE(board.opened);
    ASSERT_TRUE(board.buffer->SetStandard(803));
    uint32_t word = 0;
    ASSERT_TRUE(board.buffer->GetStandard(&word));
    EXPECT_EQ(word, 803u);
    EXPECT_TRUE(board.buffer->IsHD());
    EXPECT_DOUBLE_EQ(board.buffer->GetFrameRate(), 50.0);
    EXPECT_FALSE(board.buffer->SetStandard(4)) << "a word without a board code";
    for (int32_t number : {0, 1, 2, 3})
        EXPECT_TRUE(board.buffer->IsStandardSupported(number)) << number;
    EXPECT_FALSE(board.buffer->IsStandardSupported(4));
}

struct EffectsModeCase
{
    uint32_t asked;
    uint32_t stored;
};

class EffectsBoardOutputModes : public testing::TestWithParam<EffectsModeCase>
{
};

TEST_P(EffectsBoardOutputModes, AreKeptAtSevenAtMost)
{
    CFrameBufferLeitch buffer(nullptr, 0);
    buffer.SetOutputMode(GetParam().asked);
    EXPECT_EQ(buffer.GetOutputMode(), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Modes, EffectsBoardOutputModes,
                         testing::Values(EffectsModeCase{0, 0}, EffectsModeCase{2, 2}, EffectsModeCase{7, 7},
                                         EffectsModeCase{9, 7}, EffectsModeCase{0xFFFFFFFFu, 7}));

TEST(EffectsBoardFrameBuffer, PrerollIsAlwaysThePipelineDelay)
{
    OpenEffectsBoard board;
    ASSERT_TRUE(board.opened);
    EXPECT_EQ(board.buffer->GetMinimumPreroll(), 8);
    EXPECT_EQ(board.buffer->GetPreloadLimit(), 8);
    for (const auto& [asked, stored] : {std::pair{1, 8}, std::pair{8, 8}, std::pair{20, 8}}) {
        EXPECT_EQ(board.buffer->SetPreroll(asked), stored) << asked;
        EXPECT_EQ(board.buffer->GetPrerollCount(), stored);
    }
    board.buffer->Renderer()->StopPipeline();
    CFrameBufferLeitch closed(nullptr, 0);
    EXPECT_EQ(closed.GetMinimumPreroll(), 0) << "no board, no pipeline";
}

TEST(EffectsBoardFrameBuffer, GenlockSourcesAreTheBoardsAndAnUnknownOneIsMinusOne)
{
    OpenEffectsBoard board;
    ASSERT_TRUE(board.opened);
    EXPECT_EQ(board.buffer->GenlockAvailable(), 27);
    for (int32_t source : {0, 1, 3, 4}) {
        ASSERT_TRUE(board.buffer->SetGenlock(source));
        int32_t read = -5;
        ASSERT_TRUE(board.buffer->GetGenlock(&read));
        EXPECT_EQ(read, source);
    }
    board.buffer->SetGenlock(2);
    int32_t read = 0;
    ASSERT_TRUE(board.buffer->GetGenlock(&read));
    EXPECT_EQ(read, -1) << "source 2 has no board value";
}

TEST(EffectsBoardFrameBuffer, GraphicsChannelIsTheAlternateBuffer)
{
    OpenEffectsBoard board;
    ASSERT_TRUE(board.opened);
    EXPECT_EQ(board.buffer->GetActiveOutputBuffer(), 1);
    EXPECT_EQ(board.buffer->GetBufferName(), " Graphics 1");
    ASSERT_TRUE(board.buffer->SetActiveOutputBuffer(2));
    EXPECT_EQ(board.buffer->GetActiveOutputBuffer(), 2);
    EXPECT_EQ(board.buffer->GetBufferName(), " Graphics 2");
    EXPECT_FALSE(board.buffer->SetActiveOutputBuffer(5));
    board.buffer->SetPlaying(true);
    EXPECT_FALSE(board.buffer->SetActiveOutputBuffer(1)) << "not while playing";
    board.buffer->SetPlaying(false);
}

// The board family's plug-in, loaded or not, and the program events fired.
class FamilyPluginFakes : public orvia::IOutputPlugins, public orvia::IPluginEvents
{
public:
    orvia::OutputPluginIdentity FindPluginByFolder(const QString&) const override { return {}; }
    orvia::OutputPluginIdentity FindPluginByTitle(const QString& title) const override
    {
        if (!loaded || title != QStringLiteral("Rondel Vexo"))
            return {};
        return {QStringLiteral("Rondel.Vexo"), title, QStringLiteral("/nowhere/RondelVexo.so")};
    }
    bool CallPlugin(const orvia::OutputPluginIdentity& plugin, const QString& method,
                    const std::vector<orvia::Variant>& arguments, int32_t* answer) const override
    {
        calls.push_back(method + QStringLiteral(" ") +
                        QString::number(arguments.empty() ? -1 : static_cast<int>(arguments.front().Int64())));
        *answer = method == QStringLiteral("IsConnected") ? connected : 1;
        return !plugin.IsNull();
    }
    int32_t LoadAudio(const orvia::OutputPluginIdentity& plugin, const orvia::OutputAudioBlock& block) const override
    {
        if (plugin.IsNull() || !block.samples)
            return static_cast<int32_t>(orvia::E_NOTIMPL);
        blocks.push_back(block.source + QStringLiteral(" %1 %2 %3 %4 %5 %6 %7")
                                            .arg(block.frames)
                                            .arg(block.channels)
                                            .arg(block.sampleRate)
                                            .arg(block.first ? 1 : 0)
                                            .arg(block.frame)
                                            .arg(block.samples[0])
                                            .arg(block.samples[block.frames * block.channels - 1]));
        return 0;
    }
    void FireEventEx(int32_t event, const orvia::Variant& value) override
    {
        // The standard's event 18 of the opening is not this test's.
        if (event == 17)
            fired.emplace_back(event, static_cast<int32_t>(value.Int64()));
    }
    bool loaded = false;
    int32_t connected = 0;
    mutable QStringList calls;
    mutable QStringList blocks;
    std::vector<std::pair<int32_t, int32_t>> fired;
};

TEST(EffectsBoardFrameBuffer, TheFamilysPluginHearsTheKeyerErasesTheBoardAndChoosesTheOutputMode)
{
    FamilyPluginFakes fakes;
    orvia::InstallService<orvia::IOutputPlugins>(&fakes);
    orvia::InstallService<orvia::IPluginEvents>(&fakes);
    {
        OpenEffectsBoard board;
        ASSERT_TRUE(board.opened);
        EXPECT_EQ(board.buffer->GetOutputMode(), 2u) << "without the plug-in";
        EXPECT_TRUE(board.buffer->SetOption(CFrameBufferLeitch::kOptionKeyerOn, 0));
        EXPECT_TRUE(fakes.fired.empty());
        fakes.loaded = true;
        EXPECT_TRUE(board.buffer->SetOption(CFrameBufferLeitch::kOptionKeyerOff, 0));
        EXPECT_EQ(fakes.fired, (std::vector<std::pair<int32_t, int32_t>>{{17, board.buffer->GetNumber()}}));
        // A stop that erases asks the plug-in to erase the board too.
        board.buffer->StopBuffer(true);
        EXPECT_TRUE(fakes.calls.contains(QStringLiteral("EraseBoard 0"))) << fakes.calls.join(',').toStdString();
    }
    // Loaded and connected: the plug-in drives the outputs (mode 0); loaded alone: mode 2.
    for (const int32_t connected : {0, 1}) {
        fakes.connected = connected;
        OpenEffectsBoard board;
        ASSERT_TRUE(board.opened);
        EXPECT_EQ(board.buffer->GetOutputMode(), connected ? 0u : 2u) << connected;
    }
    orvia::InstallService<orvia::IPluginEvents>(nullptr);
    orvia::InstallService<orvia::IOutputPlugins>(nullptr);
}

// A movie's sound on the board goes to the family's plug-in a frame at a
// time, by the cadence of the board's rate; without the plug-in the board
// has no sound to take.
TEST(EffectsBoardFrameBuffer, SoundGoesToTheFamilysPluginAFrameAtATime)
{
    FamilyPluginFakes fakes;
    orvia::InstallService<orvia::IOutputPlugins>(&fakes);
    {
        OpenEffectsBoard board;
        ASSERT_TRUE(board.opened);
        EXPECT_EQ(board.buffer->GetAudioOutput(), nullptr) << "without the plug-in";
        fakes.loaded = true;
        orvia::IOutputAudio* audio = board.buffer->GetAudioOutput();
        ASSERT_NE(audio, nullptr);
        EXPECT_EQ(audio->GetSamplesOfFrame(3), 1602u) << "29.97 at 48 kHz";
        EXPECT_EQ(audio->GetSamplesOfFrame(4), 1600u);
        EXPECT_EQ(audio->FrameToAudioPosition(5), 8008u);
        std::vector<int16_t> samples(2 * 1602, 3);
        samples.back() = -4;
        EXPECT_EQ(audio->PlaySource("clip", 0, samples.data(), 1602, 2), 0);
        EXPECT_EQ(audio->PlaySource("clip", 1, samples.data(), 1602, 2), 0);
        EXPECT_EQ(fakes.blocks, (QStringList{QStringLiteral("clip 1602 2 48000 1 0 3 -4"),
                                             QStringLiteral("clip 1602 2 48000 0 1 3 -4")}));
        EXPECT_EQ(audio->Play(nullptr, 1602, 2), static_cast<int32_t>(orvia::E_INVALIDARG));
        fakes.loaded = false;
        EXPECT_EQ(board.buffer->LoadAudio(orvia::OutputAudioBlock{}), static_cast<int32_t>(orvia::E_POINTER));
    }
    orvia::InstallService<orvia::IOutputPlugins>(nullptr);
}

TEST(EffectsBoardFrameBuffer, KeyerAndAncOptionsReachTheBoard)
{
    OpenEffectsBoard board;
    ASSERT_TRUE(board.opened);
    board.clock->sleeps.clear();
    EXPECT_TRUE(board.buffer->SetOption(CFrameBufferLeitch::kOptionKeyerOn, 0));
    EXPECT_EQ(board.clock->sleeps, (std::vector<int32_t>{100}));
    EXPECT_TRUE(board.buffer->SetOption(CFrameBufferLeitch::kOptionAncOn, 0));
    int32_t anc = 0;
    orvia::CLeitchRenderer* renderer = board.buffer->Renderer();
    auto getAnc = reinterpret_cast<int32_t (*)(LtvDevice, int32_t*)>(LtvSimEntry("LtvSdiGetAncPassThrough"));
    ASSERT_NE(getAnc, nullptr);
    ASSERT_EQ(getAnc(renderer->Handle(), &anc), orvia::S_OK);
    EXPECT_EQ(anc, 17);
    EXPECT_TRUE(board.buffer->HasCapabilityB());
    EXPECT_TRUE(board.buffer->SetOption(CFrameBufferLeitch::kOptionAncOff, 0));
    ASSERT_EQ(getAnc(renderer->Handle(), &anc), orvia::S_OK);
    EXPECT_EQ(anc, 0);
}

TEST(EffectsBoardFrameBuffer, FeatureZeroRoutesTheInputsThrough)
{
    OpenEffectsBoard board;
    ASSERT_TRUE(board.opened);
    orvia::CLeitchRenderer* renderer = board.buffer->Renderer();
    LtvMux program{};
    program.size = sizeof program;
    board.buffer->SetFeature(0, true);
    ASSERT_EQ(CLtvDdrLibrary::Process().Entries().MixGetSimpleMux(renderer->Handle(), 8, &program), orvia::S_OK);
    EXPECT_EQ(program.source, 3);
    board.buffer->SetFeature(0, false);
    ASSERT_EQ(CLtvDdrLibrary::Process().Entries().MixGetSimpleMux(renderer->Handle(), 8, &program), orvia::S_OK);
    EXPECT_EQ(program.source, 0);
    EXPECT_EQ(board.clock->sleeps.back(), 50);
}

TEST(EffectsBoardFrameBuffer, StillsAndCapturesUseTheTransferFrame)
{
    OpenEffectsBoard board;
    ASSERT_TRUE(board.opened);
    std::vector<uint8_t> picture(720u * 486u * 4u, 0x20);
    EXPECT_TRUE(board.buffer->ShowPicture(picture.data()));
    EXPECT_FALSE(board.buffer->ShowPicture(nullptr));
    EXPECT_EQ(board.buffer->GetCapturedFrameData(), nullptr);
    ASSERT_TRUE(board.buffer->CaptureVideoFrame());
    const uint8_t* captured = board.buffer->GetCapturedFrameData();
    ASSERT_NE(captured, nullptr);
    EXPECT_EQ(captured[0], 0x80);
    EXPECT_EQ(captured[3], 255) << "alpha made opaque";
}

TEST(EffectsBoardFrameBuffer, AdvancedSettingsAreRefusedWhilePlayingAndWrittenBackOnOk)
{
    OpenEffectsBoard board;
    ASSERT_TRUE(board.opened);
    AcceptingBoardDialogs dialogs;
    orvia::InstallService<orvia::IBoardSettingsDialogs>(&dialogs);
    orvia::PromptCollector prompts;
    board.buffer->SetPlaying(true);
    EXPECT_FALSE(board.buffer->AdvancedSettings(nullptr));
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records().front().text, "Cannot configure Advanced Settings while playing to output");
    EXPECT_EQ(board.buffer->GetOutputMode(), 2u) << "nothing changed";
    board.buffer->SetPlaying(false);
    board.buffer->SetLineOffset(6);
    ASSERT_TRUE(board.buffer->AdvancedSettings(nullptr));
    EXPECT_EQ(dialogs.seen.lineOffset, 6);
    EXPECT_EQ(dialogs.seen.outputMode, 2u);
    EXPECT_EQ(board.buffer->GetOutputMode(), 7u);
    EXPECT_EQ(board.buffer->GetLineOffset(), -4);
    EXPECT_EQ(board.buffer->GetBoardOptionWord(), 0x1100u);
    orvia::InstallService<orvia::IBoardSettingsDialogs>(nullptr);
    EXPECT_FALSE(board.buffer->AdvancedSettings(nullptr)) << "no dialog installed";
}

} // namespace

TEST(EffectsBoardFrameBuffer, VersionIsTheDriversWithItsBuildAsTheLastNumber)
{
    {
        OpenEffectsBoard board;
        ASSERT_TRUE(board.opened);
        QString version;
        ASSERT_TRUE(board.buffer->GetVersion(&version));
        EXPECT_EQ(version, "6.1.104");
        EXPECT_FALSE(board.buffer->GetVersion(nullptr));
    }
    CFrameBufferLeitch unopened(nullptr, 0);
    QString version = QStringLiteral("n/a");
    EXPECT_FALSE(unopened.GetVersion(&version)) << "no driver loaded";
    EXPECT_EQ(version, "n/a") << "the board's information keeps its own text";
}

// Two opened outputs on simulated boards 0 and 1.
struct TwoEffectsBoards
{
    TwoEffectsBoards()
    {
        orvia::LtvDdrSettings settings;
        settings.programFolder = orvia::test::buildDir() + "/bin";
        settings.simulatedBoards = 2;
        CLtvDdrLibrary::Process().CountVexoBoards(settings);
        LtvSimSetKnob("boards", 2);
        LtvSimSetKnob("field_us", 4000);
        for (int32_t board = 0; board < 2; ++board) {
            buffers[board] = std::make_unique<CFrameBufferLeitch>(nullptr, 0);
            buffers[board]->SetClock(std::make_shared<CountedSleeps>());
            opened = buffers[board]->Open(CFrameBufferLeitch::kOpenOne, board, 0) && (board == 0 || opened);
        }
    }
    ~TwoEffectsBoards()
    {
        for (auto& buffer : buffers)
            buffer.reset();
        CLtvDdrLibrary::Process().UnloadLeitchLibraries();
    }
    std::unique_ptr<CFrameBufferLeitch> buffers[2];
    bool opened = false;
};

QString EffectsSerialOf(const CFrameBufferLeitch& buffer)
{
    QString serial;
    buffer.GetSerialNumber(&serial);
    return serial;
}

TEST(EffectsBoardFrameBuffer, SwappedOutputsDriveEachOthersBoards)
{
    TwoEffectsBoards boards;
    ASSERT_TRUE(boards.opened);
    CFrameBufferLeitch& first = *boards.buffers[0];
    CFrameBufferLeitch& second = *boards.buffers[1];
    EXPECT_FALSE(first.SwapBoard(&second)) << "the exchange answers false";
    EXPECT_EQ(first.GetBoardNum(), 1);
    EXPECT_EQ(second.GetBoardNum(), 0);
    EXPECT_EQ(EffectsSerialOf(first), "SIMVEXO0001");
    EXPECT_EQ(EffectsSerialOf(second), "SIMVEXO0000");
    // The first output's pictures go to board 1 now.
    auto writes = reinterpret_cast<long long (*)(int32_t)>(LtvSimEntry("ltvSimWrites"));
    ASSERT_NE(writes, nullptr);
    const long long before[2] = {writes(0), writes(1)};
    const std::vector<uint8_t> picture(static_cast<size_t>(first.GetWidth()) * first.GetHeight() * 4u, 0x40);
    ASSERT_TRUE(first.WriteFrameNow(picture.data(), 5));
    EXPECT_EQ(writes(0), before[0]);
    EXPECT_GT(writes(1), before[1]);
    EXPECT_FALSE(first.SwapBoard(nullptr));
    EXPECT_FALSE(first.SwapBoard(&first));
    second.SetPlaying(true);
    first.SwapBoard(&second);
    EXPECT_EQ(first.GetBoardNum(), 1) << "not while one of them plays";
    second.SetPlaying(false);
}

TEST(EffectsBoardFrameBuffer, EraseAllBoardsClearsTheOpenBoardsAndAsksThePluginForEveryBoard)
{
    FamilyPluginFakes fakes;
    orvia::InstallService<orvia::IOutputPlugins>(&fakes);
    {
        TwoEffectsBoards boards;
        ASSERT_TRUE(boards.opened);
        auto writes = reinterpret_cast<long long (*)(int32_t)>(LtvSimEntry("ltvSimWrites"));
        ASSERT_NE(writes, nullptr);
        const long long before[2] = {writes(0), writes(1)};
        EXPECT_TRUE(CFrameBufferLeitch::EraseAllBoards()) << "without the plug-in the clears alone";
        EXPECT_GT(writes(0), before[0]);
        EXPECT_GT(writes(1), before[1]);
        fakes.loaded = true;
        fakes.calls.clear();
        EXPECT_TRUE(CFrameBufferLeitch::EraseAllBoards());
        EXPECT_EQ(fakes.calls, (QStringList{QStringLiteral("EraseBoard 0"), QStringLiteral("EraseBoard 1")}));
        // Closing every board leaves the outputs without one and frees the driver.
        CFrameBufferLeitch::CloseAllBoards();
        EXPECT_FALSE(CLtvDdrLibrary::Process().IsLoaded());
        EXPECT_EQ(boards.buffers[0]->Renderer(), nullptr);
        EXPECT_FALSE(boards.buffers[1]->WriteFrameNow(nullptr, 0));
        EXPECT_TRUE(CFrameBufferLeitch::EraseAllBoards()) << "nothing loaded, nothing to erase";
    }
    orvia::InstallService<orvia::IOutputPlugins>(nullptr);
}
