// The scene managers of a frame buffer: play-map order, adds (queued and
// direct), lookups, take and swap, scene lists, deletion of the canvas
// message.

#include "output/scenes/SceneListFile.h"
#include "output/ports/SceneProxyFactory.h"
#include "output/scenes/SceneManager.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/TriggerMap.h"
#include "scene/ports/AutomationProxy.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/prompt/PromptRequest.h"
#include "output/scenes/RecordingFrameBuffer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>

#include <chrono>
#include <thread>

namespace {

using orvia::CPlayItem;
using orvia::CSceneManager;
using orvia::test::NewItem;
using orvia::test::RecordingFrameBuffer;

// Waits until the running play has taken the item in, then ends the play.
bool StopPlayWith(RecordingFrameBuffer& fb, CPlayItem* item)
{
    CSceneManager& output = *fb.GetOutputSceneManager();
    for (int i = 0; i < 500 && !output.ContainsItem(item); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The item is in the play map before its first frame is drawn: on a busy
    // machine a cancel at once could end the play before any frame.
    for (int i = 0; i < 500 && output.GetPlayedFrames() == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    fb.SetCancelRequested(true);
    const bool done = output.FinishPlay(5000);
    fb.SetCancelRequested(false);
    return done && output.ContainsItem(item);
}

std::vector<CPlayItem*> Items(const CSceneManager& manager)
{
    std::vector<CPlayItem*> items;
    manager.GetPlayMapItems(items);
    return items;
}

class SceneManagerTest : public ::testing::Test
{
protected:
    RecordingFrameBuffer m_fb;
    CSceneManager& m_canvas = *m_fb.GetCanvasSceneManager();
    CSceneManager& m_output = *m_fb.GetOutputSceneManager();
};

TEST_F(SceneManagerTest, PlayMapOrdersByPriorityThenInsertion)
{
    CPlayItem* five = NewItem(5);
    CPlayItem* firstThree = NewItem(3);
    CPlayItem* secondThree = NewItem(3);
    for (CPlayItem* item : {five, firstThree, secondThree}) {
        ASSERT_GE(m_output.AddScene(item, 0, true), 0);
    }
    EXPECT_EQ(Items(m_output), (std::vector<CPlayItem*>{firstThree, secondThree, five}));
    EXPECT_EQ(m_output.GetPlayMapSize(), 3);
    ASSERT_TRUE(m_output.ChangeScenePriority(five, 1));
    EXPECT_EQ(Items(m_output).front(), five);
}

// A scene's priority change on air moves its item through the scene manager
// the scene knows as its own; a scene the manager does not play is refused.
TEST_F(SceneManagerTest, AScenesPriorityChangeOnAirMovesItsItem)
{
    CPlayItem* five = NewItem(5);
    CPlayItem* three = NewItem(3);
    for (CPlayItem* item : {five, three}) {
        ASSERT_GE(m_output.AddScene(item, 0, true), 0);
    }
    ASSERT_EQ(Items(m_output).front(), three);

    five->GetScene()->SetPriority(1);
    EXPECT_EQ(Items(m_output), (std::vector<CPlayItem*>{five, three}));
    EXPECT_EQ(five->GetScene()->GetScenePriority(), 1);

    CSceneGraph elsewhere(false);
    orvia::ISceneManager& port = m_output;
    EXPECT_FALSE(port.ChangeScenePriority(elsewhere, 1));
    EXPECT_EQ(Items(m_output), (std::vector<CPlayItem*>{five, three}));
}

// A proxy that counts its releases; the factory notes the scenes it was asked for.
class CountedProxy : public orvia::IAutomationProxy
{
public:
    explicit CountedProxy(int* released) : m_released(released) {}
    void Release() override
    {
        ++*m_released;
        delete this;
    }

private:
    int* m_released;
};

class NotingProxyFactory : public orvia::ISceneProxyFactory
{
public:
    orvia::IAutomationProxy* CreateSceneProxy(CSceneGraph& scene) override
    {
        scenes.push_back(&scene);
        return new CountedProxy(&released);
    }
    std::vector<CSceneGraph*> scenes;
    int released = 0;
};

TEST_F(SceneManagerTest, SceneProxiesFollowThePlayMapOrder)
{
    CPlayItem* five = NewItem(5);
    CPlayItem* three = NewItem(3);
    for (CPlayItem* item : {five, three}) {
        ASSERT_GE(m_output.AddScene(item, 0, true), 0);
    }
    std::vector<orvia::IAutomationProxy*> proxies{nullptr};
    // The scenes' own proxies: none is kept yet, and without a factory no new ones.
    EXPECT_EQ(m_output.GetSceneProxies(proxies, false), 0);
    EXPECT_TRUE(proxies.empty());
    EXPECT_EQ(m_output.GetSceneProxies(proxies, true), 0);

    NotingProxyFactory factory;
    orvia::ScopedService<orvia::ISceneProxyFactory> installed(&factory);
    ASSERT_EQ(m_output.GetSceneProxies(proxies, true), 2);
    EXPECT_EQ(factory.scenes, (std::vector<CSceneGraph*>{three->GetScene(), five->GetScene()}));
    for (orvia::IAutomationProxy* proxy : proxies) {
        proxy->Release();
    }
    EXPECT_EQ(factory.released, 2);

    int keptReleased = 0;
    five->GetScene()->SetProxy(new CountedProxy(&keptReleased));
    ASSERT_EQ(m_output.GetSceneProxies(proxies, false), 1);
    EXPECT_EQ(proxies.front(), five->GetScene()->GetKeptProxy());
    EXPECT_EQ(keptReleased, 0) << "the scene's own proxy is lent, not given";
    five->GetScene()->SetProxy(nullptr);
    EXPECT_EQ(keptReleased, 1);
}

TEST_F(SceneManagerTest, AddBeforeRespectsTheSwapUpdatePriorityFlag)
{
    for (const bool swapFlag : {false, true}) {
        CSceneManager manager(&m_fb, true);
        CPlayItem* a = NewItem(3);
        CPlayItem* before = NewItem(3);
        CPlayItem* c = NewItem(3);
        for (CPlayItem* item : {a, before, c}) {
            manager.AddToPlayMap(item, nullptr);
        }
        CPlayItem* added = NewItem(3);
        added->SetSwapUpdatePriority(swapFlag);
        ASSERT_TRUE(manager.AddToPlayMap(added, before));
        const auto expected = swapFlag ? std::vector<CPlayItem*>{a, before, c, added}
                                       : std::vector<CPlayItem*>{a, added, before, c};
        EXPECT_EQ(Items(manager), expected) << swapFlag;
    }
}

TEST_F(SceneManagerTest, AddSceneFlagsSelectThePlayState)
{
    const struct
    {
        uint32_t flags;
        uint32_t state;
        bool committed;
    } cases[] = {
        {0x200, 0x1, true},     {0x2, 0x2, false},       {0x400, 0x200, true},   {0x800, 0x800, true},
        {0x1000, 0x1000, true}, {0x0, 0x4, false},       {0x2200, 0x2001, true}, {0x4000, 0x4004, false},
        {0x202, 0x1, true},     {0x10, 0x4, false},
    };
    for (const auto& c : cases) {
        CSceneManager manager(&m_fb, true);
        CPlayItem* item = NewItem();
        ASSERT_EQ(manager.AddScene(item, c.flags, true), item->GetId());
        EXPECT_EQ(item->GetPendingState(), c.state) << std::hex << c.flags;
        EXPECT_EQ(item->GetPlayState(), c.committed ? c.state : CPlayItem::kStateReset) << std::hex << c.flags;
        EXPECT_EQ(item->GetSceneManager(), &manager);
    }
}

TEST_F(SceneManagerTest, AddSceneRefusesItemsWithoutScene)
{
    auto* empty = new CPlayItem(nullptr);
    EXPECT_EQ(m_output.AddScene(empty, 0, true), -1);
    EXPECT_EQ(m_output.AddScene(nullptr, 0, true), -1);
    delete empty;
}

TEST_F(SceneManagerTest, AsynchronousAddIsFoundAtOnce)
{
    CPlayItem* item = NewItem(3, QStringLiteral("/msgs/00000042.orv"));
    const int32_t id = m_output.AddScene(item, 0, false);
    ASSERT_EQ(id, item->GetId());
    EXPECT_EQ(m_output.GetPlayMapSize(), 0);
    EXPECT_EQ(m_output.GetPendingAddCount(), 1u);
    EXPECT_EQ(m_output.FindItem(QString::number(id), 0), item);
    EXPECT_EQ(m_output.FindItemByFileName(QStringLiteral("42")), item);
    // The play thread's step takes it in.
    EXPECT_EQ(m_output.ProcessPendingAdds(), item);
    EXPECT_EQ(m_output.GetPlayMapSize(), 1);
    EXPECT_EQ(m_output.GetCurrentItem(), item);
}

TEST_F(SceneManagerTest, FindItemModes)
{
    CPlayItem* item = NewItem(3, QStringLiteral("/msgs/00000007.orv"));
    item->GetScene()->SetMessageName(QStringLiteral("Lower third"));
    item->SetGuidText(QStringLiteral("{1234}"));
    CPlayItem* other = NewItem(3, QStringLiteral("/msgs/other.orv"));
    m_output.AddScene(other, 0, true);
    m_output.AddScene(item, 0, true);
    const struct
    {
        QString text;
        int32_t mode;
        CPlayItem* found;
    } cases[] = {
        {QString::number(item->GetId()), 0, item},
        {QStringLiteral("x"), 0, nullptr},
        {QStringLiteral("Untitled"), 1, other},
        {QStringLiteral("Lower third"), 2, item},
        {QStringLiteral("lower third"), 2, nullptr},
        {QStringLiteral("/msgs/other.orv"), 3, other},
        {QStringLiteral("7"), 3, item},
        {QStringLiteral("00000007"), 3, item},
        {QStringLiteral("8"), 3, nullptr},
        {QStringLiteral("{1234}"), 4, item},
        {QStringLiteral("{1234}"), 5, nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m_output.FindItem(c.text, c.mode), c.found) << c.text.toStdString() << " mode " << c.mode;
    }
    EXPECT_EQ(m_output.GetItemById(item->GetId()), item);
}

TEST_F(SceneManagerTest, CurrentNextAndPrevious)
{
    EXPECT_EQ(m_canvas.GetCurrentItem(), nullptr);
    EXPECT_EQ(m_canvas.GetNextItem(), nullptr);
    CPlayItem* a = NewItem(1, QStringLiteral("a"));
    CPlayItem* b = NewItem(2, QStringLiteral("b"));
    m_output.AddScene(a, CSceneManager::kAddNotCurrent, true);
    m_output.AddScene(b, CSceneManager::kAddNotCurrent, true);
    m_output.SetActiveItem(b);
    EXPECT_EQ(m_output.GetNextItem(), a);
    m_output.SetActiveItem(a);
    EXPECT_EQ(m_output.GetPrevItem(), b);
    // Removing the active item makes the new first item active.
    m_output.RemoveScene(a);
    EXPECT_EQ(m_output.GetActiveItem(), b);
    delete a;
}

TEST_F(SceneManagerTest, TakeMovesTheCanvasItemToTheOutput)
{
    ASSERT_TRUE(m_fb.AddSceneToPlayMap(true, 0, true));
    CPlayItem* item = m_canvas.GetCurrentItem();
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(m_fb.Take(false, nullptr, nullptr), 0);
    EXPECT_FALSE(m_canvas.ContainsItem(item));
    EXPECT_EQ(m_output.GetActiveItem(), item);
    // The canvas got a new empty message, announced to the views.
    EXPECT_EQ(m_canvas.GetPlayMapSize(), 1);
    EXPECT_NE(m_canvas.GetCurrentItem(), item);
    EXPECT_NE(std::find(m_fb.hints.begin(), m_fb.hints.end(), 1615u), m_fb.hints.end());
    EXPECT_TRUE(StopPlayWith(m_fb, item));
    EXPECT_GT(m_output.GetPlayedFrames(), 0);
    // The play moved it into the play map and told the main window.
    EXPECT_EQ(m_fb.Messages().front().first, orvia::msg::UWM_SCENES_ADDED);
}

// The question before the first frame comes only with a take that asks for
// it; the program's takes never do.
TEST_F(SceneManagerTest, ATakeAsksBeforeTheFirstFrameOnlyWhenItSaysSo)
{
    orvia::PromptCollector prompts(orvia::PromptCollector::Scope::Process);
    ASSERT_TRUE(m_fb.AddSceneToPlayMap(true, 0, true));
    CPlayItem* asked = m_canvas.GetCurrentItem();
    ASSERT_EQ(m_fb.Take(true, nullptr, nullptr), 0);
    ASSERT_TRUE(StopPlayWith(m_fb, asked));
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records()[0].text, QStringLiteral("Animation Ready. Continue?"));
    EXPECT_GT(m_output.GetPlayedFrames(), 0) << "unattended, the output starts";

    RecordingFrameBuffer other;
    ASSERT_TRUE(other.GetConfirmStartOption());
    ASSERT_TRUE(other.AddSceneToPlayMap(true, 0, true));
    CPlayItem* plain = other.GetCanvasSceneManager()->GetCurrentItem();
    ASSERT_EQ(other.Take(false, nullptr, nullptr), 0);
    ASSERT_TRUE(StopPlayWith(other, plain));
    EXPECT_EQ(prompts.Count(), 1u);
    EXPECT_FALSE(other.GetConfirmStartOption());
}

TEST_F(SceneManagerTest, TakeOfAnItemNotInTheSourceIsRefused)
{
    CPlayItem* stray = NewItem();
    m_canvas.SetCurrentItem(stray, false);
    EXPECT_EQ(m_fb.Take(false, nullptr, nullptr), 1);
    EXPECT_EQ(m_output.GetPlayMapSize(), 0);
    EXPECT_EQ(m_output.GetPendingAddCount(), 0u);
    delete stray;
}

TEST_F(SceneManagerTest, SwapMovesTheOutputItemBackToTheCanvas)
{
    m_fb.AddSceneToPlayMap(true, 0, true);
    CPlayItem* item = m_canvas.GetCurrentItem();
    ASSERT_EQ(m_fb.Swap(), 0);
    EXPECT_EQ(m_output.GetActiveItem(), item);
    ASSERT_TRUE(StopPlayWith(m_fb, item));
    // The play ended: a swap with the output selected goes to the canvas.
    m_fb.SetOutputSelected(true);
    ASSERT_EQ(m_fb.Swap(), 0);
    EXPECT_TRUE(m_canvas.ContainsItem(item));
    EXPECT_FALSE(m_output.ContainsItem(item));
    EXPECT_EQ(m_fb.Messages().back().first, orvia::msg::UWM_ITEM_BACK_TO_CANVAS);
}

TEST_F(SceneManagerTest, StartWithoutRenderBufferSetsTheError)
{
    orvia::PromptCollector prompts;
    m_fb.haveRenderBuffer = false;
    m_fb.AddSceneToPlayMap(true, 0, true);
    EXPECT_EQ(m_fb.Take(false, nullptr, nullptr), 1);
    EXPECT_EQ(m_fb.GetErrorMessage(), QStringLiteral("NO NONDISPLAYING BUFFER!"));
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records()[0].text, QStringLiteral("Could not acquire a nondisplay buffer.\nPlay aborted!"));
}

TEST_F(SceneManagerTest, DeleteSceneFlags)
{
    m_fb.AddSceneToPlayMap(true, 0, true);
    CPlayItem* item = m_canvas.GetCurrentItem();
    item->SetFilePath(QStringLiteral("/msgs/1.orv"));
    // 4: the scene is emptied, the item stays current with its path.
    ASSERT_TRUE(m_fb.DeleteScene(4, 0, nullptr));
    EXPECT_EQ(m_canvas.GetCurrentItem(), item);
    EXPECT_EQ(item->GetFilePath(), QStringLiteral("/msgs/1.orv"));
    // 20: the path goes too.
    ASSERT_TRUE(m_fb.DeleteScene(20, 0, nullptr));
    EXPECT_EQ(m_canvas.GetCurrentItem(), item);
    EXPECT_TRUE(item->GetFilePath().isEmpty());
    // 28 on the canvas: the item is deleted and a new empty message takes
    // its place; the views hear the new message shown (0x10012, then the
    // selection 1), then 1615, 0x10011, 0x10012 and 23 in that order.
    m_fb.hints.clear();
    const int32_t oldId = item->GetId();
    ASSERT_TRUE(m_fb.DeleteCanvasScene(28));
    ASSERT_NE(m_canvas.GetCurrentItem(), nullptr);
    EXPECT_NE(m_canvas.GetCurrentItem()->GetId(), oldId);
    EXPECT_EQ(m_canvas.GetPlayMapSize(), 1);
    EXPECT_EQ(m_fb.hints, (std::vector<uint32_t>{0x10012u, 1u, 1615u, 0x10011u, 0x10012u, 23u}));
    EXPECT_TRUE(m_fb.DeleteScene(4, 0, nullptr));
}

TEST_F(SceneManagerTest, DeleteSceneWithoutItemFails)
{
    EXPECT_FALSE(m_fb.DeleteScene(4, 0, nullptr));
    EXPECT_FALSE(m_fb.DeleteCanvasScene(28));
}

TEST_F(SceneManagerTest, PlaceItemOnCanvasKeepsOthersWhileAListLoads)
{
    m_fb.AddSceneToPlayMap(true, 0, true);
    CPlayItem* saved = m_canvas.GetCurrentItem();
    saved->SetFilePath(QStringLiteral("/msgs/s.orv"));
    CPlayItem* read = NewItem(3, QStringLiteral("/msgs/r.orv"));
    m_fb.PlaceItemOnCanvas(read, QStringLiteral("Read"), true);
    EXPECT_EQ(Items(m_canvas), std::vector<CPlayItem*>{read});
    EXPECT_EQ(m_canvas.GetCurrentItem(), read);
    EXPECT_EQ(read->GetTitle(), QStringLiteral("Read"));
}

// ---- scene lists ----

class SceneListTest : public SceneManagerTest
{
protected:
    orvia::test::TempDir m_dir;
    QString m_path = QString::fromStdString(m_dir.file("list.osl"));
};

TEST_F(SceneListTest, BytesOfAList)
{
    const std::vector<uint8_t> bytes = orvia::SceneListFile::Encode({QStringLiteral("a")});
    // Paths are stored in the archive's wide text form.
    const std::vector<uint8_t> expected = {0x01, 0x00, 0x9A, 0x02, 0x01, 0x00, 0x00, 0x00,
                                           0xFF, 0xFE, 0xFF, 0x01, 'a',  0x00};
    EXPECT_EQ(bytes, expected);
}

TEST_F(SceneListTest, SaveAndLoadRoundTrip)
{
    m_output.AddScene(NewItem(5, QStringLiteral("/msgs/b.orv")), 0, true);
    m_output.AddScene(NewItem(3, QStringLiteral("/msgs/a.orv")), 0, true);
    ASSERT_EQ(m_output.SaveSceneList(m_path), 0);
    ASSERT_EQ(m_canvas.LoadSceneList(m_path), 0);
    EXPECT_FALSE(m_canvas.IsSceneListLoading());
    const auto messages = m_fb.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], std::make_pair(orvia::msg::UWM_READ_MESSAGE, QStringLiteral("/msgs/a.orv")));
    EXPECT_EQ(messages[1].second, QStringLiteral("/msgs/b.orv"));
}

TEST_F(SceneListTest, BadFilesLoadNothing)
{
    const std::vector<std::vector<uint8_t>> files = {
        {0x01, 0x00, 0x9B, 0x02, 0x00, 0x00, 0x00, 0x00},             // wrong magic
        {0x01, 0x00, 0x9A, 0x02, 0xFF, 0xFF, 0xFF, 0x7F, 0x01, 'a'}, // count beyond the file
        {0x01, 0x00, 0x9A, 0x02, 0x02, 0x00, 0x00, 0x00, 0x05, 'a'}, // text cut short
        {0x01, 0x00},                                                 // too short
    };
    for (const auto& bytes : files) {
        QFile file(m_path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        file.close();
        EXPECT_EQ(m_canvas.LoadSceneList(m_path), -1);
        EXPECT_FALSE(m_canvas.IsSceneListLoading());
    }
    EXPECT_EQ(m_canvas.LoadSceneList(m_path + QStringLiteral(".missing")), -1);
    EXPECT_TRUE(m_fb.Messages().empty());
}

TEST_F(SceneListTest, SaveAsksFirstAndKeepsTheOldFile)
{
    m_output.AddScene(NewItem(3, QStringLiteral("/msgs/a.orv")), 0, true);
    ASSERT_EQ(m_output.SaveSceneList(m_path), 0);
    const std::string before = orvia::test::readFile(m_path.toStdString());

    CPlayItem* unsaved = NewItem(2);
    unsaved->SetTitle(QStringLiteral("Draft"));
    m_output.AddScene(unsaved, 0, true);
    {
        // Unattended the question is cancelled: the old file stays whole.
        orvia::PromptCollector prompts;
        EXPECT_EQ(m_output.SaveSceneList(m_path), -2);
        ASSERT_EQ(prompts.Count(), 1u);
        EXPECT_EQ(prompts.Records()[0].text,
                  QStringLiteral("Draft is unsaved.\nContinue save of %1 without it?").arg(m_path));
    }
    EXPECT_EQ(orvia::test::readFile(m_path.toStdString()), before);
}

TEST_F(SceneListTest, NothingSavedLeavesTheFileAlone)
{
    orvia::PromptCollector prompts;
    EXPECT_EQ(m_output.SaveSceneList(m_path), -1);
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records()[0].text, QStringLiteral("Save at least 1 scene and try again."));
    EXPECT_FALSE(QFile::exists(m_path));
}

} // namespace

namespace {

TEST(ExchangeScenesTest, BuffersTradeTheirItems)
{
    RecordingFrameBuffer a;
    RecordingFrameBuffer b;
    CPlayItem* onAirA = NewItem(3, QStringLiteral("/a.orv"));
    CPlayItem* onAirB = NewItem(3, QStringLiteral("/b.orv"));
    a.GetOutputSceneManager()->AddScene(onAirA, 0, true);
    a.GetOutputSceneManager()->SetActiveItem(onAirA);
    b.GetOutputSceneManager()->AddScene(onAirB, 0, true);
    CPlayItem* canvasA = NewItem(3, QStringLiteral("/ca.orv"));
    a.GetCanvasSceneManager()->AddScene(canvasA, 0x200, true);
    ASSERT_TRUE(a.ExchangeScenes(&b));
    EXPECT_EQ(Items(*a.GetOutputSceneManager()), std::vector<CPlayItem*>{onAirB});
    EXPECT_EQ(Items(*b.GetOutputSceneManager()), std::vector<CPlayItem*>{onAirA});
    EXPECT_EQ(b.GetOutputSceneManager()->GetActiveItem(), onAirA);
    EXPECT_EQ(onAirA->GetSceneManager(), b.GetOutputSceneManager());
    EXPECT_EQ(Items(*b.GetCanvasSceneManager()), std::vector<CPlayItem*>{canvasA});
    EXPECT_TRUE(Items(*a.GetCanvasSceneManager()).empty());
    EXPECT_FALSE(a.ExchangeScenes(nullptr));
}

} // namespace

namespace {

// The output's triggers at a frame: each message that is not idle fires its
// own; one that fails makes the answer false, an idle one is not asked.
TEST_F(SceneManagerTest, TriggersFireForEveryMessageThatIsNotIdle)
{
    EXPECT_TRUE(m_output.FireTriggers(5)) << "no messages";
    CPlayItem* plain = NewItem(3, QStringLiteral("/msgs/plain.orv"));
    CPlayItem* failing = NewItem(3, QStringLiteral("/msgs/failing.orv"));
    CPlayItem* idle = NewItem(3, QStringLiteral("/msgs/idle.orv"));
    // A start trigger without its node cannot fire.
    failing->GetScene()->GetStartTriggers().Add(5, nullptr);
    idle->GetScene()->GetStartTriggers().Add(5, nullptr);
    ASSERT_GE(m_output.AddScene(plain, 0x200, true), 0);
    ASSERT_GE(m_output.AddScene(idle, 0x200, true), 0);
    idle->SetPlayState(0, true);
    EXPECT_TRUE(m_output.FireTriggers(5)) << "the idle message is not asked";
    EXPECT_EQ(idle->GetScene()->GetStartTriggers().Count(), 1u);
    ASSERT_GE(m_output.AddScene(failing, 0x200, true), 0);
    EXPECT_TRUE(m_output.FireTriggers(4)) << "nothing at frame 4";
    EXPECT_FALSE(m_output.FireTriggers(5));
}

} // namespace

namespace {

// A message's play item is its scene's play entry: a transition reaches it
// through the scene. On the output it renders as outputs do; on the canvas
// not. Nothing pending (a cleared or final word) is effect-idle.
TEST_F(SceneManagerTest, APlayItemIsItsScenesPlayEntryWhereverItIsFiled)
{
    CPlayItem* onAir = NewItem(3, QStringLiteral("/msgs/air.orv"));
    CPlayItem* onCanvas = NewItem(3, QStringLiteral("/msgs/canvas.orv"));
    CSceneGraph* airScene = onAir->GetScene();
    ASSERT_EQ(airScene->GetPlayEntry(), onAir);
    ASSERT_GE(m_output.AddScene(onAir, 0, true), 0);
    ASSERT_GE(m_canvas.AddScene(onCanvas, 0, true), 0);
    EXPECT_EQ(airScene->GetPlayEntry(), onAir);
    EXPECT_TRUE(airScene->UsesFieldRendering());
    EXPECT_FALSE(onCanvas->GetScene()->UsesFieldRendering());

    orvia::IScenePlayEntry* entry = airScene->GetPlayEntry();
    EXPECT_FALSE(entry->IsEffectIdle());
    const uint32_t current = onAir->GetPlayState();
    entry->SetPlayState(0, false);
    EXPECT_TRUE(onAir->IsEffectIdle());
    EXPECT_EQ(onAir->GetPendingState(), 0u);
    EXPECT_EQ(onAir->GetPlayState(), current) << "only the request changed";
    onAir->SetPlayState(0x8000, false);
    EXPECT_TRUE(onAir->IsEffectIdle());
}

} // namespace
