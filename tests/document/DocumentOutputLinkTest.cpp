// The canvas document as its outputs reach it, through the frame-buffer
// manager's own path: selecting a channel puts its message into the canvas
// (the undo steps go, the document shows the message's path and keeps its
// canvas standard, the views hear of the scene), and a buffer's deletion and
// take reach the document with the scene, never the play item, as the hint's
// object.

#include "document/DocumentOutputLink.h"
#include "document/DocumentTestSupport.h"
#include "document/CanvasHints.h"
#include "document/CurrentTime.h"
#include "document/TimelineDoc.h"
#include "document/ports/CanvasStandardView.h"
#include "document/undo/UndoList.h"
#include "gl/CS.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/manager/FrameBufferRoles.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "support/TempDir.h"
#include "support/scene/SceneTestSupport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace orvia::test {
namespace {

constexpr uint32_t kLinkTestLeaves = 0x10011;
constexpr uint32_t kLinkTestArrives = 0x10012;

// FB0 the canvas buffer and FB1 a virtual output, each with a message on its
// canvas; the document on the real manager, a canvas view present, one view
// noting the hints, and the application's current time.
class DocumentOutputLinkTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        EnsureUiThread();
        store = std::make_unique<CRegistryStore>(folder.file("settings.reg"));
        document = std::make_unique<CTimelineDoc>();
        manager = dynamic_cast<CFrameBufferMgr*>(document->GetFrameBufferMgr());
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(manager->AttachCanvasFrameBuffer(0, nullptr, 0), 0);
        manager->SetFrameBufferRole(0, kRoleAir, 0);
        const int32_t board = 0;
        int32_t index = 0;
        ASSERT_NE(manager->AttachFrameBuffer(CFrameBufferMgr::kKindVirtual, 1, &board, 0, &index), nullptr);
        manager->SetCurrentFrameBuffer(0);
        for (int32_t number = 0; number < 2; ++number)
            ASSERT_TRUE(manager->FindFrameBuffer(number)->AddSceneToPlayMap(true, 0, true));
        manager->SetCanvasViewPresent(true);
        document->AddView(&view);
    }
    void TearDown() override
    {
        document.reset();
        SceneTest::TearDown();
    }

    CPlayItem* CanvasItem(int32_t number) const
    {
        return manager->FindFrameBuffer(number)->GetCanvasSceneManager()->GetCurrentItem();
    }
    // The message on FB1's canvas as a read leaves it: a file in the test
    // folder with its own canvas standard (no longer the empty message the
    // buffer made for itself, which would take the buffer's standard).
    CPlayItem* PrepareMessageOnOutput()
    {
        CPlayItem* item = CanvasItem(1);
        EXPECT_NE(item, nullptr);
        manager->FindFrameBuffer(1)->ForgetScene(*item->GetScene());
        item->SetFilePath(QString::fromStdString(folder.file("00000042.orv")));
        item->SetItemResolution(CS(720, 576, 16, 15, 0, 0, 25.0f));
        return item;
    }
    std::vector<void*> ObjectsOf(uint32_t hint) const
    {
        std::vector<void*> objects;
        for (const NotedView::Update& update : view.updates)
            if (update.hint == hint)
                objects.push_back(update.object);
        return objects;
    }
    bool Heard(uint32_t hint) const
    {
        const std::vector<uint32_t> hints = view.Hints();
        return std::find(hints.begin(), hints.end(), hint) != hints.end();
    }

    TempDir folder;
    std::unique_ptr<CRegistryStore> store;
    std::vector<std::string> undoLog;
    NotedView view;
    std::unique_ptr<CTimelineDoc> document;
    CFrameBufferMgr* manager = nullptr;
};

TEST_F(DocumentOutputLinkTest, TheDocumentIsTheManagersAndLeavesItBeforeTheManagerGoes)
{
    ASSERT_NE(document->GetOutputLink(), nullptr);
    EXPECT_TRUE(document->GetOutputLink()->IsAttached());
    EXPECT_EQ(manager->GetOutputDocument(), document->GetOutputLink());
    EXPECT_EQ(manager->FindFrameBuffer(1)->GetOutputDocument(), document->GetOutputLink());

    // A document on channels of its own making other than the manager's has
    // nothing to attach to.
    CSceneGraph scene(false);
    CTimelineDoc other(std::make_unique<OneSceneFrameBuffers>(&scene));
    ASSERT_NE(other.GetOutputLink(), nullptr);
    EXPECT_FALSE(other.GetOutputLink()->IsAttached());
}

TEST_F(DocumentOutputLinkTest, SelectingAChannelPutsItsMessageIntoTheCanvas)
{
    CPlayItem* item = PrepareMessageOnOutput();
    document->GetUndoList().Add(new NotedUndoEvent(undoLog, "edit"));
    ASSERT_EQ(document->GetUndoList().Count(), 1);
    view.updates.clear();

    ASSERT_EQ(manager->SelectFrameBuffer(1, true, true), 0);

    EXPECT_EQ(document->GetUndoList().Count(), 0) << "the undo steps belonged to the message that left";
    EXPECT_EQ(document->GetMessageFile(), item->GetFilePath());
    EXPECT_EQ(document->GetDisplayName(), item->GetFilePath());
    CS standard;
    ASSERT_TRUE(document->GetOutputLink()->GetCanvasStandard(&standard));
    EXPECT_EQ(standard.width, 720);
    EXPECT_EQ(standard.height, 576);
    EXPECT_FLOAT_EQ(standard.frameRate, 25.0f);
    // The views hear the message leave and the new one arrive, each with
    // the scene the document knows (never the play item).
    EXPECT_TRUE(Heard(kLinkTestLeaves));
    const std::vector<void*> arrived = ObjectsOf(kLinkTestArrives);
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_EQ(arrived.front(), item->GetScene());
    EXPECT_EQ(document->GetCurrentScene(), item->GetScene());
}

// The canvas view that takes the standard of the message entering the
// canvas (the document's canvas view, as the document finds it).
class StandardCanvasView : public NotedView, public ICanvasStandardView
{
public:
    bool IsCanvasView() const override { return true; }
    void SetCanvasCS(const CS& standard, bool redraw, bool resizeFrame) override
    {
        taken.push_back(standard);
        redrawn = redraw;
        resized = resizeFrame;
    }
    bool ApplyFrameBufferStandard(const CS& standard) override
    {
        SetCanvasCS(standard, true, false);
        return true;
    }
    std::vector<CS> taken;
    bool redrawn = false;
    bool resized = true;
};

// Selecting a channel: the canvas view shows its message at the message's
// own standard, drawn again in a frame that keeps its size; the views
// other than the canvas view hear that the scene changed (23).
TEST_F(DocumentOutputLinkTest, TheCanvasViewTakesTheStandardOfTheSelectedChannelsMessage)
{
    StandardCanvasView canvas;
    document->AddView(&canvas);
    PrepareMessageOnOutput();
    view.updates.clear();

    ASSERT_EQ(manager->SelectFrameBuffer(1, true, true), 0);

    ASSERT_EQ(canvas.taken.size(), 1u);
    EXPECT_EQ(canvas.taken.front().width, 720);
    EXPECT_EQ(canvas.taken.front().height, 576);
    EXPECT_FLOAT_EQ(canvas.taken.front().frameRate, 25.0f);
    EXPECT_TRUE(canvas.redrawn);
    EXPECT_FALSE(canvas.resized);
    EXPECT_TRUE(Heard(hint::kSceneChanged));
    const std::vector<uint32_t> canvasHints = canvas.Hints();
    EXPECT_EQ(std::count(canvasHints.begin(), canvasHints.end(), hint::kSceneChanged), 0)
        << "the canvas view sends it";
    document->RemoveView(&canvas);
}

// The empty message a buffer made for itself shows at the buffer's own
// standard when it enters the canvas, whatever its record said; the
// manager takes the buffer's frame rate.
TEST_F(DocumentOutputLinkTest, AMessageTheBufferMadeItselfTakesTheBuffersStandard)
{
    CFrameBuffer* output = manager->FindFrameBuffer(1);
    CPlayItem* item = CanvasItem(1);
    ASSERT_EQ(output->GetLastAddedScene(), item->GetScene());
    item->SetItemResolution(CS(720, 576, 16, 15, 0, 0, 25.0f));

    ASSERT_EQ(manager->SelectFrameBuffer(1, true, true), 0);

    CS own;
    output->GetCS(&own);
    CS standard;
    ASSERT_TRUE(document->GetOutputLink()->GetCanvasStandard(&standard));
    EXPECT_EQ(standard.width, own.width);
    EXPECT_EQ(standard.height, own.height);
    EXPECT_FLOAT_EQ(manager->GetFrameRate(), own.frameRate);
    EXPECT_EQ(output->GetLastAddedScene(), nullptr) << "the buffer no longer counts it as its own";
}

// The message number: the buffer made current takes the document's number;
// setting the document's number tells the current buffer.
TEST_F(DocumentOutputLinkTest, TheCurrentBufferAndTheDocumentShareTheMessageNumber)
{
    document->SetMessageNumber(42);
    EXPECT_EQ(manager->FindFrameBuffer(0)->GetMessageNumber(), 42);
    EXPECT_EQ(manager->FindFrameBuffer(1)->GetMessageNumber(), -1);
    ASSERT_EQ(manager->SelectFrameBuffer(1, true, true), 0);
    EXPECT_EQ(manager->FindFrameBuffer(1)->GetMessageNumber(), 42);
    document->SetMessageNumber(7);
    EXPECT_EQ(manager->FindFrameBuffer(1)->GetMessageNumber(), 7);
    EXPECT_EQ(manager->FindFrameBuffer(0)->GetMessageNumber(), 42);
}

// Taking the path shown leaves the document's modified mark as it was.
TEST_F(DocumentOutputLinkTest, TheMessagePathIsShownWithoutTouchingTheModifiedMark)
{
    for (const bool modified : {false, true}) {
        SCOPED_TRACE(modified ? "modified" : "not modified");
        PrepareMessageOnOutput();
        manager->SetCurrentFrameBuffer(1);
        document->SetModified(modified);
        ASSERT_TRUE(manager->ActivateScene(true, false));
        EXPECT_EQ(document->IsModified(), modified);
        EXPECT_EQ(document->GetDisplayName(), CanvasItem(1)->GetFilePath());
    }
}

// A play request gives the application the message's length; a buffer that
// already plays keeps the application's frame.
TEST_F(DocumentOutputLinkTest, APlayRequestGivesTheApplicationTheMessagesLength)
{
    CCurrentTime time;
    ScopedService<CCurrentTime> installed(&time);
    ASSERT_TRUE(time.SetAnimationLength(nullptr, 7, true, nullptr));
    CSceneGraph* scene = CanvasItem(0)->GetScene();
    CNode* node = MakeNode(0, QStringLiteral("Long"));
    ASSERT_GE(scene->AddLink(node, nullptr, -1, false), 0);
    const int32_t length = CanvasItem(0)->GetPlayLength();

    ASSERT_TRUE(manager->ActivateScene(false, true));
    EXPECT_EQ(time.GetCurrentFrame(), length);

    // Without the play request the application's frame stays.
    ASSERT_TRUE(time.SetAnimationLength(nullptr, 7, true, nullptr));
    ASSERT_TRUE(manager->ActivateScene(true, false));
    EXPECT_EQ(time.GetCurrentFrame(), 7);
}

// The end of an output's play resets the application's time from the play
// thread: the reset waits for the user-interface thread and happens there.
TEST_F(DocumentOutputLinkTest, APlayThreadsTimeResetRunsOnTheUserInterfaceThread)
{
    CCurrentTime time;
    ScopedService<CCurrentTime> installed(&time);
    ASSERT_TRUE(time.SetAnimationLength(nullptr, 7, true, nullptr));
    IOutputDocument* link = manager->GetOutputDocument();
    ASSERT_NE(link, nullptr);
    std::thread playThread([link] { link->SetAnimationLength(0); });
    playThread.join();
    EXPECT_EQ(time.GetCurrentFrame(), 7) << "not changed on the play thread";
    QCoreApplication::processEvents();
    EXPECT_EQ(time.GetCurrentFrame(), 0);
}

// A scene without timeline nodes: the views hear of its first node too, and
// the document selects it.
TEST_F(DocumentOutputLinkTest, AMessageArrivingWithoutTimelineNodesSelectsItsFirstNode)
{
    CSceneGraph* scene = CanvasItem(1)->GetScene();
    CNode* first = MakeNode(0, QStringLiteral("First"));
    ASSERT_GE(scene->AddLink(first, nullptr, -1, false), 0);
    view.updates.clear();

    ASSERT_EQ(manager->SelectFrameBuffer(1, true, true), 0);

    const std::vector<void*> selected = ObjectsOf(hint::kSelectNode);
    ASSERT_FALSE(selected.empty());
    EXPECT_EQ(selected.front(), first);
    EXPECT_EQ(document->GetSelectedNode(scene), first);
}

// Emptying the current canvas message: the views hear it go and come back
// with its scene, the undo steps go and the scene is no longer modified.
TEST_F(DocumentOutputLinkTest, ABuffersDeletionReachesTheDocument)
{
    CFrameBuffer* buffer = manager->FindFrameBuffer(0);
    CPlayItem* item = CanvasItem(0);
    CSceneGraph* scene = item->GetScene();
    document->SetModified(true, scene);
    document->GetUndoList().Add(new NotedUndoEvent(undoLog, "edit"));
    view.updates.clear();

    ASSERT_TRUE(buffer->DeleteCanvasScene(0));

    EXPECT_EQ(CanvasItem(0), item) << "an emptied message stays on the canvas";
    EXPECT_EQ(document->GetUndoList().Count(), 0);
    EXPECT_FALSE(document->IsSceneModified(scene));
    const std::vector<void*> going = ObjectsOf(hint::kUpdatesSuspended);
    ASSERT_EQ(going.size(), 1u);
    EXPECT_EQ(going.front(), scene);
    // Every hint the buffer sent about its item went with the item's scene.
    for (const uint32_t sent : {kLinkTestArrives, kLinkTestLeaves, uint32_t{hint::kSceneChanged}}) {
        SCOPED_TRACE(sent);
        const std::vector<void*> objects = ObjectsOf(sent);
        ASSERT_FALSE(objects.empty());
        for (void* object : objects)
            EXPECT_EQ(object, scene);
    }
}

// A message taken off with its item: the document is told with no scene and
// names itself after the message that takes its place.
TEST_F(DocumentOutputLinkTest, AMessageDeletedWithItsItemRenamesTheDocument)
{
    CFrameBuffer* buffer = manager->FindFrameBuffer(0);
    CanvasItem(0)->SetFilePath(QString::fromStdString(folder.file("00000007.orv")));
    document->SetPathNameW(CanvasItem(0)->GetFilePath(), false);
    document->GetUndoList().Add(new NotedUndoEvent(undoLog, "edit"));

    ASSERT_TRUE(buffer->DeleteCanvasScene(CFrameBuffer::kDeleteTakeOff | CFrameBuffer::kDeleteItem |
                                          CFrameBuffer::kDeleteHeld));

    ASSERT_NE(CanvasItem(0), nullptr) << "an empty message takes its place";
    EXPECT_EQ(document->GetUndoList().Count(), 0);
    EXPECT_EQ(document->GetDisplayName(), QStringLiteral("Untitled"));
    EXPECT_TRUE(document->GetMessageFile().isEmpty());
}

// A take of the only canvas message: the canvas gets an empty message, which
// becomes the document's (named "Untitled"), and the views hear of it.
TEST_F(DocumentOutputLinkTest, ABuffersTakeReachesTheDocument)
{
    CFrameBuffer* buffer = manager->FindFrameBuffer(0);
    CanvasItem(0)->SetFilePath(QString::fromStdString(folder.file("00000009.orv")));
    document->SetPathNameW(CanvasItem(0)->GetFilePath(), false);
    CPlayItem* taken = CanvasItem(0);
    view.updates.clear();

    ASSERT_TRUE(buffer->TakeScene(false));

    CPlayItem* fresh = CanvasItem(0);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, taken);
    EXPECT_EQ(document->GetDisplayName(), QStringLiteral("Untitled"));
    EXPECT_TRUE(Heard(hint::kOutputSwitching));
    EXPECT_TRUE(Heard(kLinkTestLeaves));
    buffer->StopPlayThreads();
}

// The text style the operator chose stays the document's while a message
// is emptied, whatever the emptying picked up meanwhile.
TEST_F(DocumentOutputLinkTest, TheChosenTextStyleOutlastsAMessageBeingEmptied)
{
    CPlayItem* item = CanvasItem(0);
    LOGFONTA chosen = document->GetCurrentTextFont();
    chosen.lfHeight = 77;
    document->RestoreTextStyle(chosen, document->GetCurrentTextEffects(), 3);
    IOutputDocument* link = manager->GetOutputDocument();
    ASSERT_NE(link, nullptr);

    link->OnSceneClearing(item);
    LOGFONTA picked = chosen;
    picked.lfHeight = 12;
    document->RestoreTextStyle(picked, document->GetCurrentTextEffects(), 0);
    link->OnSceneCleared(4, item->GetScene());

    EXPECT_EQ(document->GetCurrentTextFont().lfHeight, 77);
    EXPECT_EQ(document->GetCurrentTextStyleNumber(), 3);

    // Through the buffer's own deletion the style stays as well.
    ASSERT_TRUE(manager->FindFrameBuffer(0)->DeleteCanvasScene(0));
    EXPECT_EQ(document->GetCurrentTextFont().lfHeight, 77);
}

// A message shown after a transfer becomes its canvas manager's current one
// and gives the application its length.
TEST_F(DocumentOutputLinkTest, AShownMessageBecomesItsManagersActiveOneWithItsLength)
{
    CCurrentTime time;
    ScopedService<CCurrentTime> installed(&time);
    CFrameBuffer* buffer = manager->FindFrameBuffer(0);
    CSceneManager* canvas = buffer->GetCanvasSceneManager();
    CPlayItem* first = CanvasItem(0);
    first->SetFilePath(QString::fromStdString(folder.file("00000011.orv")));
    ASSERT_GE(first->GetScene()->AddLink(MakeNode(0, QStringLiteral("Long")), nullptr, -1, false), 0);
    auto* second = new CPlayItem(std::make_unique<CSceneGraph>(false));
    second->SetFilePath(QString::fromStdString(folder.file("00000012.orv")));
    ASSERT_GE(canvas->AddScene(second, 0x200, true), 0);
    ASSERT_EQ(canvas->GetCurrentItem(), second);

    manager->GetOutputDocument()->ShowScene(first);

    EXPECT_EQ(canvas->GetCurrentItem(), first);
    EXPECT_EQ(time.GetCurrentFrame(), first->GetPlayLength());
}

// The canvas message the operator was editing leaves the canvas: its undo
// steps go with it; another message leaving keeps them.
TEST_F(DocumentOutputLinkTest, TheUndoStepsGoWithTheCurrentCanvasMessage)
{
    CSceneManager* canvas = manager->FindFrameBuffer(0)->GetCanvasSceneManager();
    CPlayItem* current = CanvasItem(0);
    auto* other = new CPlayItem(std::make_unique<CSceneGraph>(false));
    other->SetFilePath(QString::fromStdString(folder.file("00000021.orv")));
    current->SetFilePath(QString::fromStdString(folder.file("00000020.orv")));
    ASSERT_GE(canvas->AddScene(other, 0x200 | CSceneManager::kAddNotCurrent, true), 0);
    ASSERT_EQ(canvas->GetCurrentItem(), current);
    document->GetUndoList().Add(new NotedUndoEvent(undoLog, "edit"));

    canvas->RemoveScene(other);
    EXPECT_EQ(document->GetUndoList().Count(), 1) << "not the message being edited";
    delete other;

    canvas->RemoveScene(current);
    EXPECT_EQ(document->GetUndoList().Count(), 0);
    ASSERT_GE(canvas->AddScene(current, 0x200, true), 0);
}

} // namespace
} // namespace orvia::test
