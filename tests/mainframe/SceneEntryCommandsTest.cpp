// The scene-entry commands of the canvas document on the real buffers: the
// next and previous item of the current output's active scene manager, the
// switch between its canvas and overlay managers, and the overlay-active
// flag that the erase dialog and the canvas erase clear. FB0 is the canvas
// buffer, FB1 and FB2 virtual outputs; FB1 is current. The document reaches
// them only through the installed channel control, as in the program.

#include "mainframe/FrameBufferChannelControl.h"

#include "document/DocumentCommands.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/manager/FrameBufferRoles.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/MacroRecording.h"
#include "support/TempDir.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace orvia::test {
namespace {

using namespace orvia::cmd;

// Every line recorded while it is installed.
class LineRecorder : public IMacroRecorder
{
public:
    bool IsRecording() const override { return true; }
    void RecordLine(const QString& line) override { lines.push_back(line); }
    std::vector<QString> lines;
};

class SceneEntryCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "orvia_tests_mainframe";
        static char* argv[] = {name, nullptr};
        static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
        (void)app;
        UiThread::Initialize();
        store = std::make_unique<CRegistryStore>(settingsDir.file("settings.reg"));
        document = std::make_unique<CTimelineDoc>();
        document->OnNewDocument();
        manager = CFrameBufferChannelControl::RealManagerOf(*document);
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(manager->AttachCanvasFrameBuffer(0, nullptr, 0), 0);
        for (int32_t index : {0, 1}) {
            manager->SetFrameBufferRole(index, kRoleAir, index);
            const int32_t board = index;
            ASSERT_NE(manager->AttachFrameBuffer(CFrameBufferMgr::kKindVirtual, 1, &board, 0, &index), nullptr);
        }
        manager->SetCurrentFrameBuffer(1);
        control = std::make_unique<CFrameBufferChannelControl>(*document, *manager);
        service = std::make_unique<ScopedService<IOutputChannelControl>>(control.get());
        recorderService = std::make_unique<ScopedService<IMacroRecorder>>(&recorder);
    }
    void TearDown() override
    {
        recorderService.reset();
        service.reset();
        control.reset();
        if (document)
            document->OnCloseDocument();
        document.reset();
    }
    CFrameBuffer& Fb(int32_t number) { return *manager->FindFrameBuffer(number); }
    // The manager emptied and given `count` new items; its items in play-map
    // order.
    std::vector<CPlayItem*> AddItems(CSceneManager& target, int32_t count)
    {
        target.DeleteItems(false, nullptr);
        for (int32_t i = 0; i < count; ++i) {
            // Saved messages: the canvas manager lets unsaved ones go when
            // another is added.
            auto* item = new CPlayItem(std::make_unique<CSceneGraph>(false));
            item->SetFilePath(QStringLiteral("/messages/%1.msg").arg(++m_added, 8, 10, QLatin1Char('0')));
            EXPECT_GE(target.AddScene(item, CSceneManager::kAddBackToCanvas | CSceneManager::kAddNotCurrent, true), 0);
        }
        std::vector<CPlayItem*> items;
        target.GetPlayMapItems(items);
        return items;
    }
    int32_t CountRecorded(const QString& action) const
    {
        int32_t count = 0;
        for (const QString& line : recorder.lines)
            count += line.contains(action) ? 1 : 0;
        return count;
    }

    TempDir settingsDir;
    std::unique_ptr<CRegistryStore> store;
    std::unique_ptr<CTimelineDoc> document;
    CFrameBufferMgr* manager = nullptr;
    std::unique_ptr<CFrameBufferChannelControl> control;
    std::unique_ptr<ScopedService<IOutputChannelControl>> service;
    LineRecorder recorder;
    std::unique_ptr<ScopedService<IMacroRecorder>> recorderService;

private:
    int32_t m_added = 0;
};

// Next and previous step from the canvas manager's current item and wrap
// around at either end; each step is recorded by its action name.
TEST_F(SceneEntryCommandsTest, NextAndPreviousStepThroughTheCanvasItemsAndWrap)
{
    CSceneManager& canvas = *Fb(1).GetCanvasSceneManager();
    const std::vector<CPlayItem*> items = AddItems(canvas, 3);
    ASSERT_EQ(items.size(), 3u);
    struct Case
    {
        uint32_t command;
        size_t from;
        size_t to;
        const char* action;
    };
    const Case cases[] = {
        {ID_NEXT_SCENE_ENTRY, 0, 1, "Select Next Scene"},
        {ID_NEXT_SCENE_ENTRY, 1, 2, "Select Next Scene"},
        {ID_NEXT_SCENE_ENTRY, 2, 0, "Select Next Scene"},
        {ID_PREVIOUS_SCENE_ENTRY, 2, 1, "Select Prev Scene"},
        {ID_PREVIOUS_SCENE_ENTRY, 0, 2, "Select Prev Scene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.action << " from " << c.from);
        canvas.SetCurrentItem(items[c.from], false);
        const int32_t recordedBefore = CountRecorded(c.action);
        ASSERT_TRUE(document->OnCommand(c.command));
        EXPECT_EQ(canvas.GetCurrentItem(), items[c.to]);
        EXPECT_EQ(CountRecorded(c.action), recordedBefore + 1);
        EXPECT_FALSE(Fb(1).IsOverlayActive()) << "a canvas item renders by frames";
    }
}

// While the overlay flag is set the steps go through the output manager's
// items from its active one; the canvas manager's current item stays.
TEST_F(SceneEntryCommandsTest, WithTheOverlayActiveTheStepsGoThroughTheOutputItems)
{
    CSceneManager& canvas = *Fb(1).GetCanvasSceneManager();
    CSceneManager& output = *Fb(1).GetOutputSceneManager();
    const std::vector<CPlayItem*> canvasItems = AddItems(canvas, 2);
    const std::vector<CPlayItem*> outputItems = AddItems(output, 2);
    ASSERT_EQ(outputItems.size(), 2u);
    canvas.SetCurrentItem(canvasItems[0], false);
    output.SetActiveItem(outputItems[1]);
    Fb(1).SetOverlayActive(true);
    ASSERT_EQ(Fb(1).GetActiveSceneManager(), &output);

    ASSERT_TRUE(document->OnCommand(ID_NEXT_SCENE_ENTRY));
    EXPECT_EQ(output.GetCurrentItem(), outputItems[0]) << "wrapped from the last output item";
    EXPECT_EQ(canvas.GetCurrentItem(), canvasItems[0]);
    EXPECT_TRUE(Fb(1).IsOverlayActive()) << "an item on the output renders by fields";
}

// Without an item in the active manager a step selects nothing and changes
// no flag; without a current output nothing happens at all.
TEST_F(SceneEntryCommandsTest, AStepWithoutItemsOrWithoutAnOutputSelectsNothing)
{
    struct Case
    {
        const char* name;
        int32_t current;
        uint32_t command;
        bool recorded;
    };
    const Case cases[] = {
        {"empty manager, next", 1, ID_NEXT_SCENE_ENTRY, true},
        {"empty manager, previous", 1, ID_PREVIOUS_SCENE_ENTRY, true},
        {"no current output, next", -1, ID_NEXT_SCENE_ENTRY, false},
        {"no current output, toggle", -1, ID_TOGGLE_OVERLAY_SCENES, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.lines.clear();
        manager->SetCurrentFrameBuffer(c.current);
        ASSERT_TRUE(document->OnCommand(c.command));
        EXPECT_FALSE(Fb(1).IsOverlayActive());
        EXPECT_EQ(recorder.lines.empty(), !c.recorded);
    }
}

// The toggle switches to the other manager and selects its current item;
// when that manager holds nothing the flag flips back and the first
// manager's current item is selected again, unrecorded.
TEST_F(SceneEntryCommandsTest, TheToggleSwitchesManagersAndFlipsBackFromAnEmptyOne)
{
    struct Case
    {
        const char* name;
        int32_t canvasItems;
        int32_t outputItems;
        bool overlayAfter;
        bool recorded;
    };
    const Case cases[] = {
        {"both hold items", 2, 2, true, true},
        {"the overlay manager is empty", 2, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.lines.clear();
        CSceneManager& canvas = *Fb(2).GetCanvasSceneManager();
        CSceneManager& output = *Fb(2).GetOutputSceneManager();
        const std::vector<CPlayItem*> canvasItems = AddItems(canvas, c.canvasItems);
        const std::vector<CPlayItem*> outputItems = AddItems(output, c.outputItems);
        ASSERT_EQ(canvasItems.size(), static_cast<size_t>(c.canvasItems));
        Fb(2).SetOverlayActive(false);
        manager->SetCurrentFrameBuffer(2);
        canvas.SetCurrentItem(canvasItems[1], false);
        ASSERT_TRUE(document->OnCommand(ID_TOGGLE_OVERLAY_SCENES));
        EXPECT_EQ(Fb(2).IsOverlayActive(), c.overlayAfter);
        EXPECT_EQ(canvas.GetCurrentItem(), canvasItems[1]);
        if (c.outputItems > 0) {
            EXPECT_EQ(output.GetCurrentItem(), outputItems[0]);
        }
        EXPECT_EQ(CountRecorded(QStringLiteral("Toggle Scene Manager")), c.recorded ? 1 : 0);
    }
}

// The toggle back from the overlay manager selects the canvas item again.
TEST_F(SceneEntryCommandsTest, TheToggleBackReturnsToTheCanvasItem)
{
    CSceneManager& canvas = *Fb(1).GetCanvasSceneManager();
    const std::vector<CPlayItem*> canvasItems = AddItems(canvas, 2);
    AddItems(*Fb(1).GetOutputSceneManager(), 1);
    canvas.SetCurrentItem(canvasItems[1], false);
    Fb(1).SetOverlayActive(true);
    ASSERT_TRUE(document->OnCommand(ID_TOGGLE_OVERLAY_SCENES));
    EXPECT_FALSE(Fb(1).IsOverlayActive());
    EXPECT_EQ(Fb(1).GetActiveSceneManager(), &canvas);
    EXPECT_EQ(canvas.GetCurrentItem(), canvasItems[1]);
}

// Selecting an entry of the current output that its manager plays nothing
// with names the document after it and brings its modified mark; an entry
// of another output leaves the document alone. An item of one manager
// never becomes the current item of the other.
TEST_F(SceneEntryCommandsTest, ASelectedEntryOfTheCurrentOutputNamesTheDocument)
{
    TempDir messages;
    CSceneManager& canvas = *Fb(1).GetCanvasSceneManager();
    const std::vector<CPlayItem*> items = AddItems(canvas, 2);
    items[1]->SetFilePath(QString::fromStdString(messages.file("00001234.msg")));
    items[1]->SetModified(true);
    document->SetModified(false);
    document->SelectSceneEntry(items[1], true);
    EXPECT_EQ(canvas.GetCurrentItem(), items[1]);
    EXPECT_TRUE(document->GetMessageFile().endsWith(QStringLiteral("00001234.msg"))) << document->GetMessageFile().toStdString();
    EXPECT_TRUE(document->IsModified());

    const std::vector<CPlayItem*> other = AddItems(*Fb(2).GetCanvasSceneManager(), 1);
    other[0]->SetFilePath(QString::fromStdString(messages.file("00000007.msg")));
    document->SelectSceneEntry(other[0], true);
    EXPECT_EQ(Fb(2).GetCanvasSceneManager()->GetCurrentItem(), other[0]);
    EXPECT_TRUE(document->GetMessageFile().endsWith(QStringLiteral("00001234.msg")));

    // FB1's overlay flag set: its output manager is active and refuses a
    // canvas item as its current one.
    CSceneManager& output = *Fb(1).GetOutputSceneManager();
    Fb(1).SetOverlayActive(true);
    EXPECT_FALSE(control->MakeSceneEntryCurrent(1, *items[0]));
    EXPECT_EQ(output.GetPlayMapSize(), 0);
}

// The erase dialog's first step and the canvas erase make the canvas
// manager the active one again.
TEST_F(SceneEntryCommandsTest, TheEraseDialogAndTheCanvasEraseClearTheOverlayFlag)
{
    struct Case
    {
        const char* name;
        void (*erase)(CTimelineDoc&);
    };
    const Case cases[] = {
        {"erase dialog", [](CTimelineDoc& doc) { ASSERT_TRUE(doc.OnCommand(ID_ERASE)); }},
        {"canvas erase", [](CTimelineDoc& doc) { doc.EraseCanvas(CTimelineDoc::kEraseEverything); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fb(1).SetOverlayActive(true);
        Fb(2).SetOverlayActive(true);
        c.erase(*document);
        EXPECT_FALSE(Fb(1).IsOverlayActive()) << "the current output's flag";
        EXPECT_EQ(Fb(1).GetActiveSceneManager(), Fb(1).GetCanvasSceneManager());
        EXPECT_TRUE(Fb(2).IsOverlayActive()) << "another output keeps its flag";
    }
}

} // namespace
} // namespace orvia::test
