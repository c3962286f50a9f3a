// The message written into open files and Save As by a narrow path, the
// record's clocks and its dropped preload, the message saved last for
// automation clients; and the canvas commands reached through the
// document's command table: Copy, Cut and Delete enabling, the transport
// steps, the alternate buffers, and the current output's canvas items.

#include "document/CanvasHints.h"
#include "document/CurrentTime.h"
#include "document/DocumentCommands.h"
#include "document/DocumentTestSupport.h"
#include "document/TimelineDoc.h"
#include "document/message/CustomPrimitive.h"
#include "document/message/CustomPrimitiveArray.h"
#include "document/message/DocumentStreamSections.h"
#include "document/message/LastMessageRead.h"
#include "document/message/MessageEntry.h"
#include "document/message/ToggleFile.h"
#include "document/ports/CanvasCommandTarget.h"
#include "document/ports/CustomPrimitiveHost.h"
#include "document/ports/OutputChannelControl.h"
#include "models3d/cameras_lights/GlobalLightPrimitive.h"
#include "models3d/cameras_lights/OrthographicCameraPrimitive.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "scene/ports/SceneStreamSections.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFileInfo>

namespace orvia::test {
namespace {

using namespace orvia::cmd;

std::vector<std::string> NamesOf(CSceneGraph& scene)
{
    std::vector<std::string> names;
    for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node))
        names.push_back(node->GetName());
    return names;
}

// The canvas view as the document's commands reach it.
class CommandedCanvasView : public IDocumentView, public ICanvasCommandTarget
{
public:
    void OnUpdate(IDocumentView*, uint32_t hint, void*) override { hints.push_back(hint); }
    bool IsCanvasView() const override { return true; }
    ICanvasCommandTarget* CanvasCommands() override { return this; }
    bool HandleCommand(uint32_t id) override
    {
        handled.push_back(id);
        return true;
    }
    void ShowEditControl(bool show) override { editControl.push_back(show); }
    void RunStartupInsert() override { ++startupInserts; }
    std::vector<uint32_t> handled;
    std::vector<uint32_t> hints;
    std::vector<bool> editControl;
    int startupInserts = 0;
};

// One channel with alternate buffers: notes the switches asked for.
class AlternateChannels : public IOutputChannelControl
{
public:
    int32_t GetLastNumber() const override { return 0; }
    bool Exists(int32_t number) const override { return number == 0; }
    bool IsLiveOutput(int32_t number) const override { return number == 0; }
    bool IsHardwareOutput(int32_t) const override { return false; }
    int32_t CountHardwareOutputs() const override { return 0; }
    int32_t GetInUse(int32_t) const override { return 0; }
    int32_t GetRole(int32_t) const override { return 0; }
    int32_t GetOutputGroup(int32_t) const override { return 0; }
    bool IsBusy(int32_t, int32_t) const override { return false; }
    bool SelectFrameBuffer(int32_t, int32_t, int32_t) override { return true; }
    void Erase(int32_t, int32_t, int32_t) override {}
    void EraseAllOutputs() override {}
    bool SwapContents(int32_t, int32_t) override { return false; }
    bool SwitchAlternateBuffer(int32_t number, int32_t which) override
    {
        switches.push_back({number, which});
        return answer;
    }
    bool answer = true;
    std::vector<std::pair<int32_t, int32_t>> switches;
};

class CanvasItemCommandsTest : public CanvasDocumentTest
{
protected:
    QString File(const char* name) { return QString::fromStdString(m_dir.file(name)); }
    bool Enabled(uint32_t id)
    {
        cmd::CommandState state;
        EXPECT_TRUE(m_doc->OnUpdateCommand(id, state)) << id;
        return state.enabled;
    }

    TempDir m_dir;
    CDocumentStreamSections m_sections;
    ScopedService<ISceneStreamSections> m_sectionsService{&m_sections};
    PromptCollector m_prompts;
};

// ---------------------------------------------------------------------------
// Writes

TEST_F(CanvasItemCommandsTest, AMessageWrittenIntoAnOpenFileCutsWhatALongerOneLeftThere)
{
    const std::vector<std::string> names = NamesOf(*m_scene);
    CToggleFile file(CToggleFile::kAutomationGrowth);
    const std::vector<uint8_t> older(256 * 1024, 0xEE);
    file.Write(older.data(), older.size());
    file.SeekToBegin();
    m_doc->WriteMessage(file, true);
    const uint64_t written = file.GetLength();
    EXPECT_LT(written, older.size());
    EXPECT_EQ(file.GetPosition(), written);

    // Read back as the toggle reads it, over an emptied canvas.
    m_scene->Clear(CSceneGraph::kClearAll);
    ASSERT_TRUE(m_doc->ReadFromFile(&file, true, nullptr));
    EXPECT_EQ(NamesOf(*m_scene), names);
    EXPECT_EQ(m_prompts.Count(), 0u);
}

TEST_F(CanvasItemCommandsTest, SaveAsByANarrowPathRunsTheSaveChecksAndWritesTheWidePath)
{
    // "Übung.orv" in the narrow (Windows-1252) form the framework gives.
    const std::string narrow = m_dir.path() + "/\xDC" "bung.orv";
    ASSERT_TRUE(m_doc->SaveMessageAs(narrow));
    EXPECT_TRUE(QFileInfo::exists(QDir(QString::fromStdString(m_dir.path())).filePath(QStringLiteral("Übung.orv"))));

    // A folder that does not exist is refused before anything is written.
    EXPECT_FALSE(m_doc->SaveMessageAs(m_dir.path() + "/missing/00000001.orv"));
    ASSERT_EQ(m_prompts.Count(), 1u);
    EXPECT_TRUE(m_prompts.Records()[0].text.startsWith(QStringLiteral("Directory ")));
    EXPECT_TRUE(m_prompts.Records()[0].text.endsWith(QStringLiteral(" does not exist. Cannot save")));
}

TEST_F(CanvasItemCommandsTest, EverySaveToAPathBecomesTheMessageSavedLast)
{
    CLastMessageRead last;
    // Without the service a save changes nothing of it.
    ASSERT_TRUE(m_doc->SaveToPath(File("00000001.orv"), true));
    EXPECT_TRUE(last.Get().String().isEmpty());
    ScopedService<CLastMessageRead> service(&last);
    ASSERT_TRUE(m_doc->SaveToPath(File("00000002.orv"), true));
    EXPECT_EQ(last.Get().String(), File("00000002.orv"));
    // A refused save leaves it.
    EXPECT_FALSE(m_doc->SaveToPath(QString::fromStdString(m_dir.path() + "/missing/3.orv"), false));
    EXPECT_EQ(last.Get().String(), File("00000002.orv"));
}

TEST_F(CanvasItemCommandsTest, ARecordKeepsTheClocksThatAStoreBeforeLeftOut)
{
    orvia::ServiceOrDefault<PrimitiveFactory>().Register(ptype::ClockTimer, [](int32_t, int32_t) -> std::unique_ptr<CPrimitive> {
        return std::make_unique<TestPrimitive>(ptype::ClockTimer);
    });
    CNode* clock = MakeNode(ptype::ClockTimer, QStringLiteral("Clock 1"));
    ASSERT_GE(m_scene->AddLink(clock, nullptr, -1, false), 0);
    const std::vector<std::string> withClock = NamesOf(*m_scene);
    // A store of another kind took the clocks and timers out of the mask.
    m_scene->SetStoreTypeMask(m_scene->GetStoreTypeMask() & ~(1u << ptype::ClockTimer));

    const QString saved = File("00000005.orv");
    ASSERT_TRUE(m_doc->SaveMessage(saved));
    m_doc->SetMessageNumber(6);
    const QString recorded = m_doc->GetMessageFilePath(6, QStringLiteral(".orv"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(recorded).absolutePath()));
    ASSERT_TRUE(m_doc->OnCommand(ID_RECORD_MESSAGE));
    ASSERT_TRUE(QFileInfo::exists(recorded));

    ASSERT_TRUE(m_doc->OpenMessage(saved));
    std::vector<std::string> withoutClock = withClock;
    withoutClock.pop_back();
    EXPECT_EQ(NamesOf(*m_scene), withoutClock);
    ASSERT_TRUE(m_doc->OpenMessage(recorded));
    EXPECT_EQ(NamesOf(*m_scene), withClock);
    orvia::ServiceOrDefault<PrimitiveFactory>().Register(ptype::ClockTimer, nullptr);
}

TEST_F(CanvasItemCommandsTest, ARecordDropsThePreloadTheOutputMadeOfTheMessageBefore)
{
    CFrameBuffer buffer(nullptr);
    m_doc = std::make_unique<CTimelineDoc>(std::make_unique<OneSceneFrameBuffers>(m_scene.get(), &buffer));
    buffer.SetPreloaded(true);
    buffer.SetPreloadedFrames(12);
    m_doc->SetMessageNumber(7);
    const QString recorded = m_doc->GetMessageFilePath(7, QStringLiteral(".orv"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(recorded).absolutePath()));
    ASSERT_TRUE(m_doc->OnCommand(ID_RECORD_MESSAGE));
    EXPECT_FALSE(buffer.IsPreloaded());
    EXPECT_EQ(buffer.GetPreloadedFrames(), 0);
    m_doc.reset();
}

// The plug-in host: notes the events of the custom objects.
class NotedObjectHost : public ICustomPrimitiveHost
{
public:
    bool LookupClass(const QString&, int32_t*) const override { return false; }
    bool IsPluginLoaded(const QString&) const override { return false; }
    void FireObjectEvent(ObjectEvent event, CCustomPrimitive& object) override
    {
        static const char* const kNames[] = {"", "created", "update", "destroyed"};
        heard.push_back(std::string(kNames[event]) + " " + object.GetClassName().toStdString() + " "
                        + std::to_string(object.GetId()));
    }
    std::vector<std::string> heard;
};

std::unique_ptr<CCustomPrimitive> Custom(const char* className)
{
    return std::make_unique<CCustomPrimitive>(QString::fromLatin1(className));
}

TEST_F(CanvasItemCommandsTest, ThePluginHostHearsOfAddedOpenedUpdatedAndDestroyedCustomObjects)
{
    NotedObjectHost host;
    {
        // Without a host the objects are only kept.
        EXPECT_EQ(m_doc->AddCustomPrimitive(Custom("Early")), 0);
        m_doc->UpdateCustomPrimitives();
    }
    ScopedService<ICustomPrimitiveHost> hostService(&host);
    EXPECT_EQ(m_doc->AddCustomPrimitive(Custom("OrviaMovie")), 1);
    // An empty slot is kept but nobody hears of it.
    EXPECT_EQ(m_doc->AddCustomPrimitive(nullptr), 2);
    EXPECT_EQ(host.heard, (std::vector<std::string>{"created OrviaMovie 1"}));

    const QString path = File("00000011.orv");
    ASSERT_TRUE(m_doc->SaveMessage(path));
    host.heard.clear();
    ASSERT_TRUE(m_doc->OpenMessage(path));
    // The objects held go before the read; the read ones take the next ids
    // and hear they were made.
    EXPECT_EQ(host.heard, (std::vector<std::string>{"destroyed Early 0", "destroyed OrviaMovie 1", "created Early 3",
                                                    "created OrviaMovie 4"}))
        << "the empty slot is not stored";
    std::size_t slots = 0;
    EXPECT_EQ(m_doc->CountCustomPrimitives(&slots), 2u);
    EXPECT_EQ(slots, 2u);

    host.heard.clear();
    m_doc->UpdateCustomPrimitives();
    EXPECT_EQ(host.heard, (std::vector<std::string>{"update Early 3", "update OrviaMovie 4"}));
    EXPECT_EQ(m_doc->GetCustomPrimitive(1), m_doc->GetCustomPrimitives().At(1));
    EXPECT_EQ(m_doc->GetCustomPrimitive(-1), nullptr);
    EXPECT_EQ(m_doc->GetCustomPrimitive(2), nullptr);
    const int32_t id = m_doc->GetCustomPrimitive(0)->GetId();
    EXPECT_EQ(m_doc->FindCustomPrimitive(id), m_doc->GetCustomPrimitive(0));
    host.heard.clear();
    EXPECT_TRUE(m_doc->RemoveCustomPrimitive(id));
    EXPECT_EQ(host.heard, std::vector<std::string>{"destroyed Early 3"}) << "told before it goes";
    EXPECT_EQ(m_doc->FindCustomPrimitive(id), nullptr);
    EXPECT_EQ(m_doc->CountCustomPrimitives(), 1u);
}

TEST_F(CanvasItemCommandsTest, TheCustomObjectsOfAReadMessageAreFoundCountedAndRemoved)
{
    CCustomPrimitiveArray& objects = m_doc->GetCustomPrimitives();
    objects.Add(Custom("OrviaMovie"), false);
    objects.Add(Custom("PluginThing"), false);
    objects.Add(Custom("Third"), false);
    const QString path = File("00000009.orv");
    ASSERT_TRUE(m_doc->SaveMessage(path));
    objects.RemoveAll();
    ASSERT_TRUE(m_doc->OpenMessage(path));

    ASSERT_EQ(objects.GetSize(), 3u);
    EXPECT_EQ(objects.CountObjects(), 3u);
    const int32_t secondId = objects.At(1)->GetId();
    EXPECT_EQ(objects.Find(secondId), objects.At(1));
    // An empty slot answers nothing and is not stored.
    const int32_t emptyId = objects.Add(nullptr, false);
    EXPECT_EQ(objects.GetSize(), 4u);
    EXPECT_EQ(objects.CountObjects(), 3u);
    EXPECT_EQ(objects.At(3), nullptr);
    EXPECT_EQ(objects.Find(emptyId), nullptr);
    EXPECT_FALSE(objects.Remove(emptyId));
    ASSERT_TRUE(objects.Remove(secondId));
    EXPECT_FALSE(objects.Remove(secondId));
    EXPECT_EQ(objects.Find(secondId), nullptr);
    EXPECT_EQ(objects.GetSize(), 3u);
    // What is left is what the next save stores.
    ASSERT_TRUE(m_doc->SaveMessage(path));
    objects.RemoveAll();
    ASSERT_TRUE(m_doc->OpenMessage(path));
    ASSERT_EQ(objects.GetSize(), 2u);
    EXPECT_EQ(objects.At(0)->GetClassName(), QStringLiteral("OrviaMovie"));
    EXPECT_EQ(objects.At(1)->GetClassName(), QStringLiteral("Third"));
}

// ---------------------------------------------------------------------------
// Commands

TEST_F(CanvasItemCommandsTest, CopyCutAndDeleteFollowWhetherTheCurrentObjectCanBeCopied)
{
    auto* camera = new CNode(new COrthographicCameraPrimitive(), m_scene.get(), true);
    ASSERT_GE(m_scene->AddLink(camera, nullptr, -1, false), 0);
    struct Case
    {
        const char* what;
        CNode* current;
        bool playing;
        bool copy;
        bool remove;
    };
    const Case cases[] = {
        {"nothing current", nullptr, false, false, false},
        {"an object", m_nodes[1], false, true, true},
        {"an object while the scene plays", m_nodes[1], true, true, false},
        {"a camera", camera, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_doc->SetCurrentNode(c.current);
        m_scene->SetPlayStateWord(c.playing ? 0x4u : 0u);
        EXPECT_EQ(Enabled(ID_EDIT_COPY), c.copy);
        EXPECT_EQ(Enabled(ID_EDIT_CUT), c.copy);
        EXPECT_EQ(Enabled(ID_EDIT_DELETE), c.remove);
        EXPECT_EQ(Enabled(ID_DELETE_OBJECTS), c.remove);
    }
    m_scene->SetPlayStateWord(0);
}

TEST_F(CanvasItemCommandsTest, TheTransportCommandsMoveTheCanvasFrameAndReachTheView)
{
    CCurrentTime time;
    ScopedService<CCurrentTime> timeService(&time);
    CommandedCanvasView view;
    m_doc->AddView(&view);
    m_nodes[2]->SetEndFrame(240, false, false);
    const int32_t end = m_scene->GetMaxEndFrame();
    ASSERT_GT(end, 0);
    struct Case
    {
        int32_t from;
        uint32_t command;
        int32_t frame;
        bool toView;
    };
    // One second at 29.97 frames per second is 30 frames.
    const Case cases[] = {
        {100, ID_CANVAS_FAST_FORWARD, 130, false},
        {100, ID_CANVAS_FAST_REVERSE, 70, false},
        {10, ID_CANVAS_FAST_REVERSE, 0, false},
        {55, ID_GO_TO_BEGINNING, 0, true},
        // The document only routes "Go to end": the view moves the canvas.
        {5, ID_GO_TO_END, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        time.SetAnimationLength(nullptr, c.from, false, nullptr);
        view.handled.clear();
        ASSERT_TRUE(m_doc->OnCommand(c.command));
        EXPECT_EQ(time.GetCurrentFrame(), c.frame);
        EXPECT_EQ(view.handled, c.toView ? std::vector<uint32_t>{c.command} : std::vector<uint32_t>{});
    }
    m_doc->RemoveView(&view);
}

TEST_F(CanvasItemCommandsTest, CopyAndPasteReachTheCanvasViewAfterTheDocumentThePastesInPlaceAndSpecialDoNot)
{
    CommandedCanvasView view;
    m_doc->AddView(&view);
    const struct
    {
        uint32_t command;
        bool toView;
    } cases[] = {
        {ID_EDIT_COPY, true}, {ID_EDIT_PASTE, true}, {ID_EDIT_PASTE_IN_PLACE, false}, {ID_EDIT_PASTE_SPECIAL, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        view.handled.clear();
        ASSERT_TRUE(m_doc->OnCommand(c.command));
        EXPECT_EQ(view.handled, c.toView ? std::vector<uint32_t>{c.command} : std::vector<uint32_t>{});
    }
    m_doc->RemoveView(&view);
}

TEST_F(CanvasItemCommandsTest, TheDisplayOptionAndColourRecordStayWithTheMessageAndTheViewIsAsked)
{
    CommandedCanvasView view;
    m_doc->AddView(&view);
    m_doc->SetDisplayOption(2);
    EXPECT_EQ(m_doc->GetDisplayOption(), 2);
    EXPECT_EQ(m_doc->GetMessageEntry().displayOption, 2);
    EXPECT_EQ(view.hints, std::vector<uint32_t>{hint::kRefresh});
    // Another message keeps its own.
    CSceneGraph other(false);
    EXPECT_EQ(m_doc->GetMessageEntry(&other).displayOption, 0);

    m_doc->SetBackgroundColours({0x11, 0x22, 0x33, 0x44, 0x55, 0x66}, 0.25f);
    EXPECT_EQ(m_doc->GetMessageEntry().backgroundColours, (std::array<uint32_t, 6>{0x11, 0x22, 0x33, 0x44, 0x55, 0x66}));
    EXPECT_DOUBLE_EQ(m_doc->GetMessageEntry().backgroundLevel, 0.25);

    m_doc->ShowEditControl(false);
    m_doc->ShowEditControl(true);
    m_doc->RunViewStartupInsert();
    EXPECT_EQ(view.editControl, (std::vector<bool>{false, true}));
    EXPECT_EQ(view.startupInserts, 1);
    m_doc->RemoveView(&view);
    // Without a canvas view nothing is asked.
    m_doc->ShowEditControl(true);
    m_doc->RunViewStartupInsert();
    EXPECT_EQ(view.startupInserts, 1);
}

TEST_F(CanvasItemCommandsTest, TheAlternateBufferCommandsSwitchTheCurrentOutput)
{
    AlternateChannels channels;
    ScopedService<IOutputChannelControl> channelService(&channels);
    CommandedCanvasView view;
    m_doc->AddView(&view);
    ASSERT_TRUE(m_doc->OnCommand(ID_NEXT_ALTERNATE_BUFFER));
    ASSERT_TRUE(m_doc->OnCommand(ID_ALTERNATE_BUFFER_FIRST + 3));
    ASSERT_TRUE(m_doc->OnCommand(ID_ALTERNATE_BUFFER_FIRST + 9));
    EXPECT_FALSE(m_doc->OnCommand(ID_ALTERNATE_BUFFER_FIRST + 10));
    EXPECT_EQ(channels.switches, (std::vector<std::pair<int32_t, int32_t>>{{0, -1}, {0, 3}, {0, 9}}));
    // The view follows the next-buffer switch that happened, not one that did not.
    EXPECT_EQ(view.handled, std::vector<uint32_t>{ID_NEXT_ALTERNATE_BUFFER});
    channels.answer = false;
    ASSERT_TRUE(m_doc->OnCommand(ID_NEXT_ALTERNATE_BUFFER));
    EXPECT_EQ(view.handled, std::vector<uint32_t>{ID_NEXT_ALTERNATE_BUFFER});
    m_doc->RemoveView(&view);
}

TEST_F(CanvasItemCommandsTest, TheCurrentOutputsCanvasItemsAreMadeChosenAndSetByTheDocument)
{
    CFrameBuffer buffer(nullptr);
    m_doc = std::make_unique<CTimelineDoc>(std::make_unique<OneSceneFrameBuffers>(m_scene.get(), &buffer));
    CSceneManager* canvas = buffer.GetCanvasSceneManager();
    ASSERT_NE(canvas, nullptr);
    // Without an item the embedded macro's scene is the current one.
    EXPECT_EQ(m_doc->GetMacroSceneEntry(), m_doc->GetCurrentScene());
    EXPECT_FALSE(m_doc->SetCurrentItemFlags(0x4u, true));

    CSceneGraph* first = m_doc->AddSceneToCurrentOutput();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(canvas->GetCurrentScene(), first);
    EXPECT_EQ(m_doc->GetMacroSceneEntry(), first);
    // A saved message stays on the canvas beside a new one.
    canvas->GetCurrentItem()->SetFilePath(File("00000001.orv"));
    CSceneGraph* second = m_doc->AddSceneToCurrentOutput();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(m_doc->GetMacroSceneEntry(), second);

    ASSERT_EQ(canvas->GetPlayMapSize(), 2);
    ASSERT_TRUE(m_doc->SetCurrentOutputScene(first));
    EXPECT_EQ(canvas->GetCurrentScene(), first);
    EXPECT_EQ(m_doc->GetMacroSceneEntry(), first);
    CSceneGraph stranger(false);
    EXPECT_FALSE(m_doc->SetCurrentOutputScene(&stranger));
    EXPECT_FALSE(m_doc->SetCurrentOutputScene(nullptr));
    EXPECT_EQ(canvas->GetCurrentScene(), first);

    // The message's GUID goes to the current item, where the outputs find it.
    m_doc->SetMessageGUID(QStringLiteral("{6B29FC40-CA47-1067-B31D-00DD010662DA}"));
    EXPECT_EQ(m_doc->GetMessageGUID(), QStringLiteral("{6B29FC40-CA47-1067-B31D-00DD010662DA}"));
    EXPECT_EQ(canvas->FindItem(QStringLiteral("{6B29FC40-CA47-1067-B31D-00DD010662DA}"), 4),
              canvas->GetCurrentItem());
    EXPECT_EQ(canvas->FindItem(QStringLiteral("{6B29FC40-CA47-1067-B31D-00DD010662DA}"), 4)->GetScene(), first);

    ASSERT_TRUE(m_doc->SetCurrentItemFlags(0x4u, false));
    EXPECT_EQ(canvas->GetCurrentItem()->GetPendingState(), 0x4u);
    EXPECT_NE(canvas->GetCurrentItem()->GetPlayState(), 0x4u);
    ASSERT_TRUE(m_doc->SetCurrentItemFlags(0x4u, true));
    EXPECT_EQ(canvas->GetCurrentItem()->GetPlayState(), 0x4u);
    canvas->GetCurrentItem()->SetPlayState(0, true);
    m_doc.reset();
}

} // namespace
} // namespace orvia::test
