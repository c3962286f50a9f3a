// The canvas document's command table as the menus reach it (OnCommand and
// OnUpdateCommand): output channels, swapping, erasing, the undo lists and
// the commands that are kept but do nothing or never enable.

#include "document/DocumentCommands.h"
#include "document/DocumentTestSupport.h"
#include "document/TimelineDoc.h"
#include "document/ports/CanvasCommandTarget.h"
#include "document/ports/DocumentChoices.h"
#include "document/ports/ClockTimerDialog.h"
#include "document/ports/OutputChannelControl.h"
#include "document/ports/OutputEraseStatus.h"
#include "document/ports/SceneClipboard.h"
#include "document/undo/UndoList.h"
#include "document/message/MessageEntry.h"
#include "models3d/cameras_lights/CameraLightRegistration.h"
#include "platform/prompt/PromptService.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/MacroRecording.h"
#include "support/LogCapture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvia::test {
namespace {

using namespace orvia::cmd;

struct Channel
{
    bool live = false;
    bool hardware = false;
    int32_t inUse = 0;
    int32_t role = 0;
    int32_t group = 0;
    bool busy[2] = {false, false};
};

// Channels with the states a test gives them; notes what the document asks.
class ChannelTable : public IFrameBufferManager, public IOutputChannelControl
{
public:
    ChannelTable(CSceneGraph* scene, std::vector<Channel> channels) : m_scene(scene), channels(std::move(channels)) {}

    int32_t GetCurrentNumber() const override { return current; }
    int32_t GetCount() const override { return static_cast<int32_t>(channels.size()); }
    ISceneOutput* GetFrameBuffer(int32_t) const override { return nullptr; }
    CSceneGraph* GetScene(int32_t number) const override { return number == current ? m_scene : nullptr; }
    void SearchBoards() override {}
    void StartFrameBuffers() override {}
    void SetupGpu() override {}
    void Init3D() override {}
    void StopAll() override {}
    void DeleteAll() override {}

    int32_t GetLastNumber() const override { return GetCount() - 1; }
    bool Exists(int32_t n) const override { return n >= 0 && n < GetCount(); }
    bool IsLiveOutput(int32_t n) const override { return Exists(n) && At(n).live; }
    bool IsHardwareOutput(int32_t n) const override { return Exists(n) && At(n).hardware; }
    bool IsDeviceOutput(int32_t n) const override { return Exists(n) && (At(n).hardware || At(n).live); }
    int32_t CountHardwareOutputs() const override
    {
        int32_t count = 0;
        for (const Channel& channel : channels)
            count += channel.hardware ? 1 : 0;
        return count;
    }
    int32_t GetInUse(int32_t n) const override { return Exists(n) ? At(n).inUse : 1; }
    int32_t GetRole(int32_t n) const override { return Exists(n) ? At(n).role : 0; }
    int32_t GetOutputGroup(int32_t n) const override { return Exists(n) ? At(n).group : -1; }
    bool IsBusy(int32_t n, int32_t which) const override { return Exists(n) && At(n).busy[which & 1]; }
    bool SelectFrameBuffer(int32_t n, int32_t, int32_t) override
    {
        selected.push_back(n);
        current = n;
        return true;
    }
    void Erase(int32_t n, int32_t kind, int32_t) override { erased.push_back({n, kind}); }
    void EraseAllOutputs() override { ++allErased; }
    bool SwapContents(int32_t first, int32_t second) override
    {
        swapped.push_back({first, second});
        return true;
    }

    const Channel& At(int32_t n) const { return channels[static_cast<std::size_t>(n)]; }

    CSceneGraph* m_scene;
    std::vector<Channel> channels;
    int32_t current = 0;
    std::vector<int32_t> selected;
    std::vector<std::pair<int32_t, int32_t>> erased;
    std::vector<std::pair<int32_t, int32_t>> swapped;
    int allErased = 0;
};

// The canvas view as the command target after the document.
class CommandView : public NotedView, public ICanvasCommandTarget
{
public:
    bool IsCanvasView() const override { return true; }
    ICanvasCommandTarget* CanvasCommands() override { return this; }
    bool HasActiveTextWindow() const override { return textWindow; }
    bool HandleCommand(uint32_t id) override
    {
        commands.push_back(id);
        return true;
    }
    std::vector<uint32_t> commands;
    bool textWindow = false;
};

class ScriptedDialogs : public IDocumentDialogs
{
public:
    int32_t ChooseUndoSteps(const QStringList& events, bool redo) override
    {
        shownEvents = events;
        shownRedo = redo;
        return steps;
    }
    int32_t ChooseSwapOutput(const std::vector<int32_t>& candidates) override
    {
        offered = candidates;
        return swapChoice;
    }
    // The erase dialog: noted, and answered by `erase` (cancelled without).
    EraseChoice ChooseErase(const EraseDialogSetup& setup) override
    {
        eraseSetups.push_back(setup);
        return erase ? erase(setup) : EraseChoice{false, setup.selection};
    }
    std::function<EraseChoice(const EraseDialogSetup&)> erase;
    std::vector<EraseDialogSetup> eraseSetups;
    int32_t steps = 0;
    int32_t swapChoice = -1;
    QStringList shownEvents;
    bool shownRedo = false;
    std::vector<int32_t> offered;
};

class NotedMacroLines : public IMacroRecorder
{
public:
    bool IsRecording() const override { return true; }
    void RecordLine(const QString& line) override { lines.append(line); }
    QStringList lines;
};

class StubClipboard : public ISceneClipboard
{
public:
    bool SetSceneData(const std::vector<uint8_t>&) override { return true; }
    bool HasSceneData() const override { return has; }
    bool GetSceneData(std::vector<uint8_t>*) const override { return false; }
    bool has = false;
};

class DocumentCommandsTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        EnsureUiThread();
        m_scene = std::make_unique<CSceneGraph>(false);
    }
    void TearDown() override
    {
        m_channelService.reset();
        m_doc.reset();
        m_scene.reset();
        SceneTest::TearDown();
    }
    ChannelTable& Make(std::vector<Channel> channels, int32_t current = 0)
    {
        auto table = std::make_unique<ChannelTable>(m_scene.get(), std::move(channels));
        table->current = current;
        ChannelTable& ref = *table;
        m_channelService.reset();
        m_doc = std::make_unique<CTimelineDoc>(std::move(table));
        m_doc->AddView(&m_view);
        // The program installs the outputs' channel control as a service.
        m_channelService = std::make_unique<ScopedService<IOutputChannelControl>>(&ref);
        return ref;
    }
    CommandState Update(uint32_t id)
    {
        CommandState state;
        EXPECT_TRUE(m_doc->OnUpdateCommand(id, state)) << id;
        return state;
    }

    // Outlives the document: its undo events note their deletion here.
    std::vector<std::string> m_undoLog;
    std::unique_ptr<CSceneGraph> m_scene;
    std::unique_ptr<CTimelineDoc> m_doc;
    std::unique_ptr<ScopedService<IOutputChannelControl>> m_channelService;
    CommandView m_view;
    ScriptedDialogs m_dialogs;
    ScopedService<IDocumentDialogs> m_dialogService{&m_dialogs};
};

Channel Live(int32_t inUse = 0)
{
    Channel channel;
    channel.live = true;
    channel.inUse = inUse;
    return channel;
}

Channel Hardware(int32_t group, int32_t role = 0)
{
    Channel channel;
    channel.hardware = true;
    channel.group = group;
    channel.role = role;
    return channel;
}

TEST_F(DocumentCommandsTest, SelectNextOutputTakesTheNextFreeChannelElseChannelOne)
{
    struct Case
    {
        const char* label;
        std::vector<int32_t> inUse;
        int32_t current;
        int32_t expected; // -1: nothing selected
    };
    const Case cases[] = {
        {"the next free one", {0, 1, 0, 0}, 0, 2},
        {"none free after the current", {0, 1, 1, 1}, 0, 1},
        {"the last one free", {0, 0, 1, 0}, 2, 3},
        {"channel one is current and nothing else is free", {1, 0, 1}, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<Channel> channels;
        for (int32_t inUse : c.inUse)
            channels.push_back(Live(inUse));
        ChannelTable& table = Make(channels, c.current);
        m_view.commands.clear();
        ASSERT_TRUE(m_doc->OnCommand(ID_SELECT_NEXT_OUTPUT));
        if (c.expected < 0) {
            EXPECT_TRUE(table.selected.empty());
            EXPECT_TRUE(m_view.commands.empty());
        } else {
            EXPECT_EQ(table.selected, std::vector<int32_t>{c.expected});
            EXPECT_EQ(m_view.commands, std::vector<uint32_t>{ID_SELECT_NEXT_OUTPUT});
        }
    }
}

TEST_F(DocumentCommandsTest, SelectNextOutputIsEnabledWithTwoOutputs)
{
    Make({Live()});
    EXPECT_FALSE(Update(ID_SELECT_NEXT_OUTPUT).enabled);
    Make({Live(), Live()});
    EXPECT_TRUE(Update(ID_SELECT_NEXT_OUTPUT).enabled);
}

TEST_F(DocumentCommandsTest, ChannelButtonsSelectTheirChannelAndPassTheMenuIdToTheView)
{
    struct Case
    {
        uint32_t id;
        int32_t channel;
        uint32_t viewId;
    };
    const Case cases[] = {{40057, 3, 3402}, {40055, 1, 3400}, {3401, 2, 3401}, {3403, 4, 3403}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ChannelTable& table = Make({Live(), Live(), Live(), Live(), Live()});
        m_view.commands.clear();
        LogCapture log;
        ASSERT_TRUE(m_doc->OnCommand(c.id));
        EXPECT_EQ(table.selected, std::vector<int32_t>{c.channel});
        EXPECT_EQ(m_view.commands, std::vector<uint32_t>{c.viewId});
        EXPECT_EQ(log.Count("Main", "Activating FB" + std::to_string(c.channel)), 1u);
    }
}

TEST_F(DocumentCommandsTest, ChannelButtonStates)
{
    Channel preview = Live();
    preview.role = 2;
    Channel notLive;
    struct Case
    {
        const char* label;
        std::vector<Channel> channels;
        int32_t current;
        uint32_t id;
        bool enabled;
        bool checked;
    };
    const Case cases[] = {
        {"a free channel", {Live(), Live(), Live()}, 0, 3401, true, false},
        {"the current channel", {Live(), Live(), Live()}, 2, 3401, true, true},
        {"a channel in use", {Live(), Live(), Live(1)}, 0, 3401, false, false},
        {"a preview channel", {Live(), Live(), preview}, 0, 40056, false, false},
        {"beyond the last channel", {Live(), Live()}, 0, 3402, false, false},
        {"the current output is not live", {notLive, Live(), Live()}, 0, 3401, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Make(c.channels, c.current);
        const CommandState state = Update(c.id);
        EXPECT_EQ(state.enabled, c.enabled);
        EXPECT_EQ(state.checked, c.checked);
    }
}

TEST_F(DocumentCommandsTest, TheCanvasStartsOnTheFirstUsableChannel)
{
    Channel plain;
    struct Case
    {
        const char* label;
        std::vector<Channel> channels;
        int32_t expected; // -1: no choice (hardware outputs)
    };
    const Case cases[] = {
        {"channel 0 is live", {Live(), Live()}, 0},
        {"there is no channel 1", {plain}, 0},
        {"channel 1 is not live", {plain, plain}, 0},
        {"channel 1 is free", {plain, Live()}, 1},
        {"channel 1 in use, channel 2 exists", {plain, Live(1), plain}, 2},
        {"channel 1 in use, no channel 2", {plain, Live(1)}, 1},
        {"hardware outputs choose themselves", {plain, Hardware(0)}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ChannelTable& table = Make(c.channels);
        EXPECT_EQ(m_doc->SelectInitialFrameBuffer(), c.expected >= 0);
        EXPECT_EQ(table.selected, c.expected >= 0 ? std::vector<int32_t>{c.expected} : std::vector<int32_t>{});
    }
}

TEST_F(DocumentCommandsTest, SwapOutputExchangesWithAChannelOfTheSameGroup)
{
    struct Case
    {
        const char* label;
        std::vector<Channel> channels;
        int32_t choice;
        std::vector<int32_t> offered;
        std::vector<std::pair<int32_t, int32_t>> swapped;
    };
    const Case cases[] = {
        {"one candidate is taken", {Hardware(0), Hardware(1), Hardware(0)}, -1, {}, {{0, 2}}},
        {"several candidates are offered", {Hardware(0), Hardware(0), Hardware(0)}, 2, {1, 2}, {{0, 2}}},
        {"a cancelled choice swaps nothing", {Hardware(0), Hardware(0), Hardware(0)}, -1, {1, 2}, {}},
        {"a choice outside the offer swaps nothing", {Hardware(0), Hardware(0), Hardware(0)}, 7, {1, 2}, {}},
        {"no channel of the group", {Hardware(0), Hardware(1)}, -1, {}, {}},
        {"channels above 4 are never candidates",
         {Hardware(0), Hardware(1), Hardware(1), Hardware(1), Hardware(1), Hardware(0)}, -1, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ChannelTable& table = Make(c.channels);
        m_dialogs.offered.clear();
        m_dialogs.swapChoice = c.choice;
        m_view.commands.clear();
        ASSERT_TRUE(m_doc->OnCommand(ID_SWAP_OUTPUT));
        // The canvas view has no part of its own in the swap: the id is not handed on to it.
        EXPECT_TRUE(m_view.commands.empty());
        EXPECT_EQ(m_dialogs.offered, c.offered);
        EXPECT_EQ(table.swapped, c.swapped);
    }
}

TEST_F(DocumentCommandsTest, SwapOutputStates)
{
    Channel busy = Hardware(0);
    busy.busy[1] = true;
    Channel busyOther = Hardware(0);
    busyOther.busy[0] = true;
    struct Case
    {
        const char* label;
        std::vector<Channel> channels;
        int32_t current;
        uint32_t id;
        bool enabled;
    };
    const Case cases[] = {
        {"two usable channels of the group", {Hardware(0), Hardware(0), Hardware(0)}, 1, ID_SWAP_OUTPUT, true},
        {"the current channel is busy", {Hardware(0), busy, Hardware(0)}, 1, ID_SWAP_OUTPUT_CHANNELS, false},
        {"the other channel is busy", {Hardware(0), Hardware(0), busyOther}, 1, ID_SWAP_OUTPUT, false},
        {"the other channel previews", {Hardware(0), Hardware(0), Hardware(0, 2)}, 1, ID_SWAP_OUTPUT, false},
        {"transfer counts channels", {Hardware(0), Hardware(1)}, 1, ID_TRANSFER_TO_NEXT_OUTPUT, true},
        {"one channel without hardware", {Live()}, 0, ID_SWAP_OUTPUT, false},
        {"two channels without hardware", {Live(), Live()}, 0, ID_SWAP_OUTPUT, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Make(c.channels, c.current);
        EXPECT_EQ(Update(c.id).enabled, c.enabled);
    }
}

TEST_F(DocumentCommandsTest, EraseCommandsEraseAndRecordTheirMacroLines)
{
    NotedMacroLines macros;
    ScopedService<IMacroRecorder> recorder(&macros);
    Channel liveHardware = Hardware(0);
    liveHardware.live = true;
    ChannelTable& table = Make({liveHardware, Hardware(0)});
    LogCapture log;
    ASSERT_TRUE(m_doc->OnCommand(ID_ERASE_ACTIVE_OUTPUT));
    EXPECT_EQ(table.erased, (std::vector<std::pair<int32_t, int32_t>>{{0, 1}}));
    ASSERT_TRUE(m_doc->OnCommand(ID_ERASE_ALL_OUTPUTS));
    EXPECT_EQ(table.allErased, 1);
    EXPECT_EQ(macros.lines, (QStringList{"ActiveCanvas.Scene.Erase(EraseActiveOutput)\r\n",
                                         "ActiveCanvas.Scene.Erase(EraseAllOutput)\r\n"}));
    EXPECT_EQ(log.Count("Main", "Erase FB0"), 2u);
    EXPECT_EQ(log.Count("Main", "Erasing all outputs"), 1u);
    EXPECT_TRUE(Update(ID_ERASE_ALL_OUTPUTS).enabled);
    Make({Live()});
    EXPECT_FALSE(Update(ID_ERASE_ACTIVE_OUTPUT).enabled);
    EXPECT_FALSE(Update(ID_DEFAULT_EFFECT_SETUP).enabled);
}

// What the main frame and the clock/timer dialog hear of erased outputs.
class ErasedOutputsStatus : public IOutputEraseStatus, public IClockTimerDialog
{
public:
    void OnOutputErased(int32_t number) override { heard.push_back("erased FB" + std::to_string(number)); }
    void OnAllOutputsErased() override { heard.push_back("all erased"); }
    void SaveTimerSlots(CSceneGraph*) override { heard.push_back("timers saved"); }
    void RestoreTimerSlots(CSceneGraph*) override { heard.push_back("timers restored"); }
    void Refresh() override { heard.push_back("timers refreshed"); }
    std::vector<std::string> heard;
};

TEST_F(DocumentCommandsTest, ErasedOutputsReachTheMainFramesStatusAndTheTimerDialog)
{
    ErasedOutputsStatus status;
    ScopedService<IOutputEraseStatus> statusService(&status);
    ScopedService<IClockTimerDialog> timersService(&status);
    const struct
    {
        const char* label;
        bool live;
        bool hardware;
        uint32_t command;
        std::vector<std::string> heard;
    } cases[] = {
        {"a hardware output", false, true, ID_ERASE_ACTIVE_OUTPUT, {"erased FB0"}},
        {"an output that is not hardware", true, false, ID_ERASE_ACTIVE_OUTPUT, {}},
        {"all outputs from a live one", true, false, ID_ERASE_ALL_OUTPUTS, {"all erased", "timers refreshed"}},
        {"all outputs from one that is not live", false, true, ID_ERASE_ALL_OUTPUTS, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Channel channel = c.hardware ? Hardware(0) : Live();
        channel.live = c.live;
        Make({channel, Hardware(0)});
        status.heard.clear();
        ASSERT_TRUE(m_doc->OnCommand(c.command));
        EXPECT_EQ(status.heard, c.heard);
    }
}

TEST_F(DocumentCommandsTest, ErasingTheCanvasErasesItsOutputAndEmptiesItsScene)
{
    RegisterCameraAndLightPrimitives();
    NotedMacroLines macros;
    ScopedService<IMacroRecorder> recorder(&macros);
    ChannelTable& table = Make({Live(), Live()}, 1);
    std::vector<CNode*> nodes;
    for (int i = 0; i < 3; ++i) {
        nodes.push_back(MakeNode(0, QStringLiteral("N%1").arg(i)));
        ASSERT_GE(m_scene->AddLink(nodes.back(), nullptr, -1, false), 0);
    }
    m_doc->SelectNode(nodes[1], true, false, false);
    m_doc->GetUndoList().Add(new NotedUndoEvent(m_undoLog, "move", nodes[1]));
    ASSERT_TRUE(m_doc->GetUndoList().CanUndo());
    m_doc->SetDisplayName(QStringLiteral("00000007.orv"));
    LogCapture log;
    m_doc->EraseScene();
    // The current output erases first, then the scene is emptied down to
    // the content of a new message.
    EXPECT_EQ(table.erased, (std::vector<std::pair<int32_t, int32_t>>{{1, CTimelineDoc::kEraseEverything}}));
    EXPECT_TRUE(m_scene->IsDefaultContentOnly());
    EXPECT_NE(m_scene->GetGlobalLight(), nullptr);
    EXPECT_EQ(m_scene->FindNode("N1", nullptr), nullptr);
    EXPECT_EQ(m_doc->GetSelectedNode(), nullptr);
    EXPECT_FALSE(m_doc->GetUndoList().CanUndo());
    EXPECT_TRUE(m_doc->GetDisplayName().isEmpty());
    EXPECT_EQ(log.Count("Main", "Erasing canvas scene \"00000007.orv\""), 1u);
    EXPECT_EQ(macros.lines, QStringList{"ActiveCanvas.Scene.Erase(EraseScene)\r\n"});
}

TEST_F(DocumentCommandsTest, AnEraseKindWithoutClearBitsKeepsTheSceneAndItsName)
{
    ChannelTable& table = Make({Live()});
    ASSERT_GE(m_scene->AddLink(MakeNode(0, QStringLiteral("kept")), nullptr, -1, false), 0);
    m_doc->SetDisplayName(QStringLiteral("kept.orv"));
    m_doc->EraseCanvas(1);
    EXPECT_EQ(table.erased, (std::vector<std::pair<int32_t, int32_t>>{{0, 1}}));
    EXPECT_EQ(m_scene->NodeCount(), 1);
    EXPECT_EQ(m_doc->GetDisplayName(), QStringLiteral("kept.orv"));
}

// The erase dialog's answer: OK on `mode` and `parts` (the choice the
// operator made in it).
std::function<EraseChoice(const EraseDialogSetup&)> Answer(int32_t mode, uint32_t parts)
{
    return [mode, parts](const EraseDialogSetup&) { return EraseChoice{true, CEraseSelection(mode, parts)}; };
}

// The prompts answered for the operator while it lives.
struct HeadlessPrompts
{
    HeadlessPrompts() : was(orvia::ServiceOrDefault<PromptService>().IsHeadless()) { orvia::ServiceOrDefault<PromptService>().SetHeadless(true); }
    ~HeadlessPrompts() { orvia::ServiceOrDefault<PromptService>().SetHeadless(was); }
    bool was;
};

TEST_F(DocumentCommandsTest, TheEraseButtonCarriesOutWhatItsDialogChoseAndKeepsTheChoice)
{
    RegisterCameraAndLightPrimitives();
    using Selection = CEraseSelection;
    const uint32_t objects = Selection::kPartObjects;
    const uint32_t timers = Selection::kPartTimers;
    const uint32_t background = Selection::kPartBackground;
    const struct
    {
        const char* label;
        std::function<EraseChoice(const EraseDialogSetup&)> answer;
        std::vector<std::pair<int32_t, int32_t>> erased; // (output, erase kind)
        int allErased;
        int32_t keptMode;
        uint32_t keptParts;
    } cases[] = {
        // The first choice: the scene with its objects, timers and background.
        {"the scene as the dialog opens", Answer(Selection::kScene, objects | timers | background),
         {{1, static_cast<int32_t>(objects | timers | background)}}, 0, Selection::kScene, objects | timers | background},
        // Persistent timers always go with the scene.
        {"the scene's objects without the background", Answer(Selection::kScene, objects),
         {{1, static_cast<int32_t>(objects | timers)}}, 0, Selection::kScene, objects | timers},
        {"the frame buffers", Answer(Selection::kFrameBuffers, objects), {}, 1, Selection::kFrameBuffers, objects},
        {"the hidden scene and background", Answer(Selection::kSceneAndBackground, objects), {}, 0,
         Selection::kSceneAndBackground, objects},
        {"cancelled", nullptr, {}, 0, Selection::kInitialMode, Selection::kInitialParts},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Channel air = Hardware(0);
        air.live = true;
        ChannelTable& table = Make({Live(), air}, 1);
        m_dialogs.erase = c.answer;
        m_dialogs.eraseSetups.clear();
        ASSERT_TRUE(m_doc->OnCommand(ID_ERASE));
        ASSERT_EQ(m_dialogs.eraseSetups.size(), 1u);
        const EraseDialogSetup& setup = m_dialogs.eraseSetups.front();
        EXPECT_EQ(setup.selection.GetMode(), Selection::kInitialMode);
        EXPECT_EQ(setup.selection.GetParts(), Selection::kInitialParts);
        EXPECT_FALSE(setup.textWindowSelected);
        EXPECT_TRUE(setup.frameBuffersEnabled);
        EXPECT_EQ(table.erased, c.erased);
        EXPECT_EQ(table.allErased, c.allErased);
        EXPECT_EQ(m_doc->GetEraseSelection().GetMode(), c.keptMode);
        EXPECT_EQ(m_doc->GetEraseSelection().GetParts(), c.keptParts);
    }
    m_dialogs.erase = nullptr;
}

TEST_F(DocumentCommandsTest, TheNextEraseOpensWithTheLastChoiceAndWhatTheCanvasViewShows)
{
    RegisterCameraAndLightPrimitives();
    ChannelTable& table = Make({Live(), Hardware(0)}, 0);
    table.channels[0].live = false; // the canvas buffer: no device output
    m_view.textWindow = true;
    m_dialogs.erase = Answer(CEraseSelection::kScene, CEraseSelection::kPartObjects);
    ASSERT_TRUE(m_doc->OnCommand(ID_ERASE));
    m_dialogs.erase = nullptr;
    ASSERT_TRUE(m_doc->OnCommand(ID_ERASE));
    ASSERT_EQ(m_dialogs.eraseSetups.size(), 2u);
    const EraseDialogSetup& second = m_dialogs.eraseSetups.back();
    EXPECT_EQ(second.selection.GetMode(), CEraseSelection::kScene);
    EXPECT_EQ(second.selection.GetParts(), CEraseSelection::kPartObjects | CEraseSelection::kPartTimers);
    EXPECT_TRUE(second.textWindowSelected);
    EXPECT_FALSE(second.frameBuffersEnabled);
    m_view.textWindow = false;
}

TEST_F(DocumentCommandsTest, TheTextWindowErasersKeepTheirModeAndTakeNothingOffAir)
{
    ChannelTable& table = Make({Live()});
    for (const int32_t mode : {CEraseSelection::kThisWindow, CEraseSelection::kAllWindows}) {
        m_dialogs.erase = Answer(mode, CEraseSelection::kPartText);
        ASSERT_TRUE(m_doc->OnCommand(ID_ERASE));
        EXPECT_EQ(m_doc->GetEraseSelection().GetMode(), mode);
    }
    m_dialogs.erase = nullptr;
    EXPECT_TRUE(table.erased.empty());
    EXPECT_EQ(table.allErased, 0);
}

TEST_F(DocumentCommandsTest, EraseWithoutTheCanvasViewErasesOnlyInAProgramWithoutWindows)
{
    RegisterCameraAndLightPrimitives();
    ChannelTable& table = Make({Live(), Live()}, 1);
    m_doc->RemoveView(&m_view);
    // An editor whose canvas view is gone: nothing, not even the dialog.
    ASSERT_TRUE(m_doc->OnCommand(ID_ERASE));
    EXPECT_TRUE(m_dialogs.eraseSetups.empty());
    EXPECT_TRUE(table.erased.empty());
    // Without windows there is no dialog to show: its default answer
    // erases the scene, as the dialog opens on the first Erase.
    HeadlessPrompts headless;
    ScopedService<IDocumentDialogs> noDialogs(nullptr);
    ASSERT_TRUE(m_doc->OnCommand(ID_ERASE));
    EXPECT_EQ(table.erased, (std::vector<std::pair<int32_t, int32_t>>{
                                {1, static_cast<int32_t>(CEraseSelection::kInitialParts)}}));
}

TEST_F(DocumentCommandsTest, AnEraseOfTheSceneTakesTheMessagesBackgroundOnlyWhenItsKindSaysSo)
{
    RegisterCameraAndLightPrimitives();
    Make({Live()});
    const struct
    {
        int32_t kind;
        bool backgroundKept;
    } cases[] = {{CTimelineDoc::kEraseEverything, false},
                 {static_cast<int32_t>(CEraseSelection::kPartObjects | CEraseSelection::kPartTimers), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_GE(m_scene->AddLink(MakeNode(0, QStringLiteral("object")), nullptr, -1, false), 0);
        m_doc->GetMessageEntry(m_scene.get()).background = std::make_unique<TestPrimitive>();
        m_doc->EraseCanvas(c.kind);
        EXPECT_EQ(m_scene->FindNode("object", nullptr), nullptr);
        EXPECT_EQ(m_doc->GetMessageEntry(m_scene.get()).background != nullptr, c.backgroundKept);
    }
}

TEST_F(DocumentCommandsTest, TheUndoListUndoesExactlyTheChosenNumberOfSteps)
{
    Make({Live()});
    std::vector<std::string>& log = m_undoLog;
    for (const char* name : {"a", "b", "c", "d", "e"})
        m_doc->GetUndoList().Add(new NotedUndoEvent(log, name));
    EXPECT_TRUE(Update(ID_UNDO_LIST).enabled);
    EXPECT_FALSE(Update(ID_REDO_LIST).enabled);
    m_dialogs.steps = 3;
    ASSERT_TRUE(m_doc->OnCommand(ID_UNDO_LIST));
    EXPECT_FALSE(m_dialogs.shownRedo);
    EXPECT_EQ(m_dialogs.shownEvents.size(), 5);
    EXPECT_EQ(log, (std::vector<std::string>{"e undo", "d undo", "c undo"}));
    EXPECT_EQ(m_doc->GetUndoList().UndoableCount(), 2);
    // Redo offers the three undone events; a count above that stops at the end.
    m_dialogs.steps = 9;
    log.clear();
    ASSERT_TRUE(m_doc->OnCommand(ID_REDO_LIST));
    EXPECT_TRUE(m_dialogs.shownRedo);
    EXPECT_EQ(m_dialogs.shownEvents.size(), 3);
    EXPECT_EQ(log, (std::vector<std::string>{"c redo", "d redo", "e redo"}));
    // A cancelled dialog changes nothing.
    m_dialogs.steps = 0;
    log.clear();
    ASSERT_TRUE(m_doc->OnCommand(ID_UNDO_LIST));
    EXPECT_TRUE(log.empty());
}

TEST_F(DocumentCommandsTest, KeptCommandsAndAlwaysDisabledOnes)
{
    Make({Live()});
    StubClipboard clipboard;
    ScopedService<ISceneClipboard> service(&clipboard);
    for (bool has : {false, true}) {
        SCOPED_TRACE(has);
        clipboard.has = has;
        // The spare command enables exactly as Paste Special does: only for
        // text into a selected text window, never for nodes alone.
        EXPECT_EQ(Update(ID_EDIT_PASTE_SPECIAL_SPARE).enabled, Update(ID_EDIT_PASTE_SPECIAL).enabled);
        EXPECT_FALSE(Update(ID_EDIT_PASTE_SPECIAL_SPARE).enabled);
        EXPECT_EQ(Update(ID_EDIT_PASTE).enabled, has);
        EXPECT_FALSE(Update(ID_COPY_NODE).enabled);
    }
    m_view.updates.clear();
    EXPECT_TRUE(m_doc->OnCommand(ID_EDIT_PASTE_SPECIAL_SPARE));
    EXPECT_TRUE(m_view.updates.empty());
    EXPECT_FALSE(m_doc->IsModified());
    // Commands the document does not know are left to others.
    CommandState state;
    EXPECT_FALSE(m_doc->OnCommand(12345));
    EXPECT_FALSE(m_doc->OnUpdateCommand(12345, state));
}

} // namespace
} // namespace orvia::test
