// A play item (scene elements): how requests combine into its play-state
// words, the events each change sends, the per-frame step, going out, its
// names and file identity, and the scene's output state as the item drives it.

#include "support/TempDir.h"
#include "support/scene/FakeSceneOutput.h"
#include "support/scene/SceneTestSupport.h"

#include "platform/dispatch/Variant.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneElements.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/PlayItemOutput.h"
#include "scene/ports/PlayRangeRing.h"
#include "scene/ports/PluginEvents.h"
#include "scene/ports/SceneManagerAccess.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using orvia::test::FakeSceneOutput;

class RecordedEvents : public orvia::IPluginEvents
{
public:
    void FireEventEx(int32_t event, const orvia::Variant& value) override
    {
        QString text;
        value.ChangeTypeToString(&text);
        fired.emplace_back(event, text.toStdString());
    }
    std::vector<int32_t> Ids() const
    {
        std::vector<int32_t> ids;
        for (const auto& entry : fired) {
            ids.push_back(entry.first);
        }
        return ids;
    }
    std::vector<std::pair<int32_t, std::string>> fired;
};

class Effect : public orvia::IPlayItemEffect
{
public:
    void AddUser(CSceneElements* item) override { users.push_back(item); }
    void RemoveUser(CSceneElements* item) override { std::erase(users, item); }
    std::vector<CSceneElements*> users;
};

// A frame buffer as its play items see it.
class PlayOutput : public FakeSceneOutput, public orvia::IPlayItemOutput
{
public:
    bool HasBoardObject() const override { return board; }
    int32_t GetBoardOutputNumber() const override { return 5; }
    bool IsPlayAtEnd(CSceneElements&) override { return atEnd; }
    void EnableItemScene(CSceneElements&, int32_t mask) override { enabledWith.push_back(mask); }
    void ApplyFrameToScene(CSceneElements&) override { ++framesApplied; }
    void Event24Failed(const QString& notice) override { notices.push_back(notice.toStdString()); }
    void NotifyEscape(int32_t value) override { escapes.push_back(value); }
    void NotifySceneEvent(int32_t event) override { told.push_back(event); }
    bool SupportsEffectOut() const override { return effectOut; }
    orvia::IPlayItemEffect* GetEffectOut() override { return effect; }
    bool HasActiveOutput() const override { return activeOutput; }
    bool KeepsMessageNumbers() const override { return keepNumbers; }

    bool board = false;
    bool atEnd = false;
    bool effectOut = false;
    bool activeOutput = false;
    bool keepNumbers = false;
    orvia::IPlayItemEffect* effect = nullptr;
    std::vector<int32_t> enabledWith;
    int framesApplied = 0;
    std::vector<std::string> notices;
    std::vector<int32_t> escapes;
    std::vector<int32_t> told;
};

class Manager : public orvia::ISceneManager
{
public:
    bool IsActive() const override { return active; }
    void ReinsertScene(CSceneGraph&, const std::function<void()>& change) override { change(); }
    bool ChangeScenePriority(CSceneGraph&, int32_t) override { return false; }
    void SetCurrentItem(CSceneElements* item) override { current = item; }
    void DropItem(CSceneElements* item) override { dropped = item; }
    bool active = true;
    CSceneElements* current = nullptr;
    CSceneElements* dropped = nullptr;
};

class CountingEvents : public orvia::test::ListTransformEvents
{
public:
    void Update(bool) override { ++updates; }
    int updates = 0;
};

class CountingEventsFactory : public orvia::ITransformEventsFactory
{
public:
    std::unique_ptr<orvia::ITransformEvents> Create(CSceneGraph&) override
    {
        auto events = std::make_unique<CountingEvents>();
        last = events.get();
        return events;
    }
    CountingEvents* last = nullptr;
};

class SceneElements : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        auto scene = std::make_unique<CSceneGraph>(false);
        m_events = m_factory.last;
        scene->SetDefaultFrameBuffer(&m_output);
        m_item = std::make_unique<CSceneElements>(std::move(scene), CS(), CS(), nullptr);
    }
    void TearDown() override
    {
        m_item.reset();
        SceneTest::TearDown();
    }
    CSceneGraph& Scene() { return *m_item->GetScene(); }
    std::string Serial() const { return std::to_string(m_item->GetSerialNumber()); }

    PlayOutput m_output;
    Manager m_manager;
    RecordedEvents m_plugins;
    CountingEventsFactory m_factory;
    orvia::ScopedService<orvia::ITransformEventsFactory> m_factoryService{&m_factory};
    orvia::ScopedService<orvia::IPluginEvents> m_pluginService{&m_plugins};
    CountingEvents* m_events = nullptr;
    std::unique_ptr<CSceneElements> m_item;
};

struct WordCase
{
    uint32_t word;
    uint32_t request;
    uint32_t expected;
};

TEST(SceneElementsWords, RequestsCombineByTheTable)
{
    const WordCase cases[] = {
        {0x4, 0x8, 0xA},               // scene end on a running word
        {0xA, 0x4, 0x4},               // running again
        {0x104, 0x20, 0x24},           // a phase replaces a phase, running kept
        {0x24, 0x1000, 0x1000},        // this phase clears running
        {0x1, 0x2001, 0x2001},         // reset keeps the sticky bit of the request
        {0x2004, 0x4, 0x4},            // the sticky bit follows the request
        {0x24, 0, 0},                  // zero clears all
        {0x24, 0x8000, 0x8000},        // final
        {0x24, 0x80000000u, 0x80000000u},
        {0x80000004u, 0x10, 0x14},     // a stored negative bit never survives
        {0x30D, 0x2, 0x2},             // stopping clears reset, running, end and phase 0x100
        {0x4, 0x4000, 0x4},            // re-arm is never stored
    };
    for (const WordCase& c : cases) {
        EXPECT_EQ(CSceneElements::UpdateStateWord(c.word, c.request), c.expected)
            << std::hex << c.word << " by " << c.request;
    }
}

TEST_F(SceneElements, NewItemIsResetAndTheSceneSeesItsWords)
{
    EXPECT_EQ(m_item->GetCurrentState(), 1u);
    EXPECT_EQ(m_item->GetPendingState(), 1u);
    EXPECT_TRUE(Scene().HasSceneElements());
    EXPECT_EQ(Scene().GetSceneElementsCanvas(), m_item.get());
    EXPECT_TRUE(Scene().GetElementsStateBit0());
    EXPECT_TRUE(m_item->TestCurrentBit(0));
    EXPECT_FALSE(m_item->TestCurrentBit(32));
    EXPECT_TRUE(m_item->HasLiveState());
    m_item->SetPlayState(0x80000000u, true);
    EXPECT_FALSE(m_item->HasLiveState());
    EXPECT_FALSE(m_item->IsPendingEmpty());
}

TEST_F(SceneElements, StickyRequestRunsTheTransformUpdateWhenCommitted)
{
    m_item->SetPlayState(0x2001, false);
    EXPECT_EQ(m_item->GetPendingState(), 0x2001u);
    EXPECT_EQ(m_events->updates, 0);
    m_item->SetPlayState(0x1, true);
    EXPECT_EQ(m_events->updates, 1);
    EXPECT_EQ(m_item->GetCurrentState(), 0x1u);
    EXPECT_EQ(m_item->GetPendingState(), 0x1u);
}

TEST_F(SceneElements, RunningAndStoppingSendEventsOnlyWhileTheManagerIsActive)
{
    m_item->SetSceneManager(&m_manager);
    m_output.board = true;
    m_item->SetPlayState(0x4, true);
    m_item->CommitRequest(0x2);
    EXPECT_EQ(m_plugins.Ids(), (std::vector<int32_t>{22, 8, 23}));
    EXPECT_EQ(m_plugins.fired[0].second, Serial());
    EXPECT_EQ(m_plugins.fired[1].second, "5");
    EXPECT_EQ(m_output.told, (std::vector<int32_t>{22, 23}));

    m_plugins.fired.clear();
    m_manager.active = false;
    m_item->SetPlayState(0x4, true);
    EXPECT_TRUE(m_plugins.fired.empty());
}

TEST_F(SceneElements, ResetThenStoppingAsksForTheStop)
{
    m_item->SetSceneManager(&m_manager);
    m_item->CommitRequest(0x2);
    EXPECT_EQ(m_plugins.Ids(), (std::vector<int32_t>{45}));
}

TEST_F(SceneElements, EscapeDuringSceneEnd)
{
    m_item->SetSceneManager(&m_manager);
    m_item->CommitRequest(0x4);
    m_plugins.fired.clear();

    CSceneElements::SetEvent24Option(false);
    m_item->CommitRequest(0x8);
    EXPECT_EQ(m_plugins.Ids(), (std::vector<int32_t>{23}));
    EXPECT_EQ(m_output.notices, (std::vector<std::string>{"Ignoring Escape during sceneEnd"}));
    EXPECT_EQ(m_output.escapes, (std::vector<int32_t>{1}));

    m_plugins.fired.clear();
    CSceneElements::SetEvent24Option(true);
    m_item->SendSceneEvent(CSceneElements::kEventStopped);
    CSceneElements::SetEvent24Option(false);
    EXPECT_EQ(m_plugins.Ids(), (std::vector<int32_t>{24}));
    EXPECT_EQ(m_output.notices.size(), 1u);
}

TEST_F(SceneElements, RearmTellsTheOutputAndTheAutomationSide)
{
    m_output.board = true;
    m_item->SetPlayState(0x4004, true);
    EXPECT_EQ(m_plugins.Ids().front(), 21);
    EXPECT_EQ(m_plugins.Ids()[1], 7);
    EXPECT_EQ(m_output.enabledWith, (std::vector<int32_t>{64}));
    EXPECT_EQ(m_output.framesApplied, 1);
    EXPECT_EQ(m_item->GetPendingState() & CSceneElements::kRearm, 0u);
}

TEST_F(SceneElements, MovingBetweenManagersWhileRunning)
{
    Manager mainManager;
    mainManager.active = false;
    // The item outlives this manager: it goes back to the fixture's at the end.
    const std::unique_ptr<Manager, std::function<void(Manager*)>> restore(
        &mainManager, [this](Manager*) { m_item->SetSceneManager(&m_manager); });
    m_item->SetSceneManager(&mainManager);
    m_item->CommitRequest(0x4);
    EXPECT_TRUE(m_plugins.fired.empty());
    m_item->SetSceneManager(&m_manager);
    EXPECT_EQ(m_plugins.Ids(), (std::vector<int32_t>{22}));
    m_item->SetSceneManager(&mainManager);
    EXPECT_EQ(m_plugins.Ids(), (std::vector<int32_t>{22, 23}));
}

TEST_F(SceneElements, OutputStateFollowsTheItem)
{
    EXPECT_FALSE(Scene().IsOnOutput());
    Manager mainManager;
    mainManager.active = false;
    // The item outlives this manager: it goes back to the fixture's at the end.
    const std::unique_ptr<Manager, std::function<void(Manager*)>> restore(
        &mainManager, [this](Manager*) { m_item->SetSceneManager(&m_manager); });
    m_item->SetSceneManager(&mainManager);
    m_item->SetPlayState(0x4, true);
    EXPECT_TRUE(Scene().IsPlayingOffOutput());
    EXPECT_FALSE(Scene().IsAnimating());
    m_item->SetSceneManager(&m_manager);
    EXPECT_TRUE(Scene().IsAnimating());
    EXPECT_FALSE(Scene().IsPlayingOffOutput());
    m_item->SetPlayState(0x2, true);
    EXPECT_TRUE(Scene().IsOnOutput());
    EXPECT_FALSE(Scene().IsAnimating());
    EXPECT_FALSE(Scene().IsPlayingOffOutput());
    EXPECT_TRUE(Scene().GetElementsStateBit1());
}

TEST_F(SceneElements, StepAtTheEndStopsOrFinishesGoingOut)
{
    m_item->SetSceneManager(&m_manager);
    m_item->CommitRequest(0x4);
    m_output.atEnd = false;
    EXPECT_FALSE(m_item->StepPlayState(false));
    EXPECT_EQ(m_manager.current, m_item.get());

    m_output.atEnd = true;
    EXPECT_TRUE(m_item->StepPlayState(false));
    EXPECT_EQ(m_item->GetPendingState(), 0x2u);
    EXPECT_EQ(m_item->GetCurrentState(), 0x4u);

    m_item->CommitRequest(0x100);
    EXPECT_TRUE(m_item->StepPlayState(false));
    EXPECT_EQ(m_item->GetCurrentState(), 0u);
    EXPECT_TRUE(m_item->IsIdle());
}

TEST_F(SceneElements, GoingOutThroughTheEffectOutTransform)
{
    m_events->lists[QStringLiteral("Effect Out")];
    m_item->SetSceneManager(&m_manager);
    m_item->CommitRequest(0x4);
    m_item->SetPlayState(0, false);
    m_item->ApplyPendingState();
    EXPECT_EQ(m_item->GetCurrentState(), 0x24u);
    // The scene runs on output: the transform starts with the next frame.
    EXPECT_EQ(Scene().GetDeferredTransforms(), QStringList{QStringLiteral("Effect Out")});
    // Already on its way out: nothing more happens.
    m_item->ApplyPendingState();
    EXPECT_EQ(m_item->GetCurrentState(), 0x24u);
}

TEST_F(SceneElements, GoingOutThroughTheOutput)
{
    Effect effect;
    m_item->CommitRequest(0x4);
    m_output.effectOut = true;
    m_output.effect = &effect;
    m_item->SetPlayState(0, false);
    m_item->ApplyPendingState();
    EXPECT_EQ(m_item->GetCurrentState(), 0x404u);
    EXPECT_EQ(effect.users, (std::vector<CSceneElements*>{m_item.get()}));

    m_item->CommitRequest(0);
    m_item->CommitRequest(0x4);
    m_output.effectOut = false;
    m_output.activeOutput = true;
    m_item->SetPlayState(0, false);
    m_item->ApplyPendingState();
    EXPECT_EQ(m_item->GetCurrentState(), 0x104u);

    m_item->CommitRequest(0);
    m_item->CommitRequest(0x4);
    m_output.activeOutput = false;
    m_item->SetPlayState(0, false);
    m_item->ApplyPendingState();
    EXPECT_EQ(m_item->GetCurrentState(), 0u);

    m_item.reset();
    EXPECT_TRUE(effect.users.empty());
}

TEST_F(SceneElements, DestructionTellsEveryone)
{
    m_item->SetSceneManager(&m_manager);
    m_item->CommitRequest(0x4);
    m_plugins.fired.clear();
    CSceneElements* item = m_item.get();
    m_item.reset();
    EXPECT_EQ(m_plugins.Ids(), (std::vector<int32_t>{33, 23}));
    EXPECT_EQ(m_manager.dropped, item);
}

struct NameCase
{
    const char* source;
    bool keepNumbers;
    const char* expected;
};

TEST_F(SceneElements, FileNames)
{
    const NameCase cases[] = {
        {"C:\\Messages\\00042.orv", false, "42"},
        {"C:\\Messages\\00042.orv", true, "00042"},
        {"/srv/messages/00042.orv", false, "42"},
        {"0.orv", false, "0"},
        {"000.orv", false, "0"},
        {"news-7.orv.bak", false, "news-7"},
        {"A12.orv", false, "A12"},
    };
    for (const NameCase& c : cases) {
        m_output.keepNumbers = c.keepNumbers;
        m_item->SetFileNameSource(QString::fromLatin1(c.source));
        EXPECT_EQ(m_item->GetFileName(true).toStdString(), c.expected) << c.source;
        EXPECT_EQ(m_item->GetBareFileName().toStdString(), c.source);
    }
    m_item->SetFileNameSource(QString());
    m_item->SetItemTitle(QStringLiteral("Headline"));
    EXPECT_EQ(m_item->GetFileName(true), QStringLiteral("Headline"));
}

TEST_F(SceneElements, DisplayNamesAndIdentification)
{
    m_item->SetFileNameSource(QStringLiteral("00042.orv"));
    EXPECT_EQ(m_item->GetDisplayName(), QStringLiteral("42"));
    Scene().SetMessageName(QStringLiteral("Weather"));
    EXPECT_EQ(m_item->GetDisplayName(), QStringLiteral("42 - (Weather)"));
    EXPECT_EQ(m_item->GetDisplayNameA(), "42 - (Weather)");
    m_item->SetNameString(QStringLiteral("slot"));
    EXPECT_TRUE(m_item->Matches(QString::fromStdString(Serial()), 0));
    EXPECT_TRUE(m_item->Matches(QStringLiteral("Weather"), 2));
    EXPECT_TRUE(m_item->Matches(QStringLiteral("42"), 3));
    EXPECT_TRUE(m_item->Matches(QStringLiteral("slot"), 4));
    EXPECT_FALSE(m_item->Matches(QStringLiteral("slot"), 5));
}

TEST_F(SceneElements, AnEmptyTitleReadsUntitledUnlessForced)
{
    Scene().SetMessageName(QString());
    EXPECT_EQ(m_item->GetTitle(), QStringLiteral("Untitled"));
    EXPECT_EQ(m_item->GetTitle(true), QString());
    EXPECT_FALSE(m_item->Matches(QStringLiteral("Untitled"), 2)) << "found by its title as it is";
    Scene().SetMessageName(QStringLiteral("Weather"));
    EXPECT_EQ(m_item->GetTitle(), QStringLiteral("Weather"));
    EXPECT_EQ(m_item->GetTitle(true), QStringLiteral("Weather"));
}

TEST_F(SceneElements, FileDates)
{
    orvia::test::TempDir dir;
    const QString path = QString::fromStdString(dir.file("00042.orv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2006, 9, 11), QTime(12, 0)), QFileDevice::FileModificationTime));
    file.close();

    EXPECT_EQ(m_item->CompareFileDate(2006, 9, 12), 3) << "no path yet";
    m_item->SetFilePath(path);
    EXPECT_EQ(m_item->CompareFileDate(2006, 9, 12), 1);
    EXPECT_EQ(m_item->CompareFileDate(2006, 9, 11), 2);
    EXPECT_EQ(m_item->CompareFileDate(2006, 9, 10), 3);
    m_item->SetFilePath(QString::fromStdString(dir.file("missing.orv")));
    EXPECT_EQ(m_item->CompareFileDate(2006, 9, 12), 3);
}

TEST_F(SceneElements, EventHandleIsMadeOnDemand)
{
    EXPECT_EQ(m_item->GetEvent(true, false), nullptr);
    orvia::ThreadEvent* event = m_item->GetEvent(false, true);
    ASSERT_NE(event, nullptr);
    event->Set();
    EXPECT_EQ(m_item->GetEvent(true, false), event);
    EXPECT_FALSE(event->TryWait());
}

// A ring factory whose rings answer as the test says and note their sizes.
class RingFactory : public orvia::IPlayRangeRingFactory
{
public:
    class Ring : public orvia::IPlayRangeRing
    {
    public:
        explicit Ring(RingFactory& factory) : m_factory(factory) {}
        ~Ring() override { ++m_factory.destroyed; }
        bool Create(int32_t width, int32_t height, int32_t bytes, uint32_t mode, int32_t slots) override
        {
            m_factory.created.push_back({width, height, bytes, static_cast<int32_t>(mode), slots});
            return m_factory.succeeds;
        }
        uint8_t* GetEmpty(uint32_t) override { return nullptr; }
        orvia::HRESULT PutFull(uint8_t*, uint32_t, uint32_t) override { return orvia::S_OK; }

    private:
        RingFactory& m_factory;
    };
    std::unique_ptr<orvia::IPlayRangeRing> Make() override
    {
        ++made;
        return std::make_unique<Ring>(*this);
    }
    bool succeeds = true;
    int made = 0;
    int destroyed = 0;
    std::vector<std::array<int32_t, 5>> created;
};

TEST_F(SceneElements, ThePlayRangeRingIsMadeOnceAndDroppedWhenItFails)
{
    orvia::test::LogCapture log;
    EXPECT_EQ(m_item->CreatePlayRangeRingBuffer(720, 486), nullptr) << "no factory";
    EXPECT_EQ(log.Count("FB", "Cannot create ring buffer for PlayRange"), 1u);

    RingFactory factory;
    orvia::ScopedService<orvia::IPlayRangeRingFactory> service(&factory);
    orvia::IPlayRangeRing* ring = m_item->CreatePlayRangeRingBuffer(720, 486);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(m_item->CreatePlayRangeRingBuffer(1920, 1080), ring) << "the same ring, buffers made again";
    EXPECT_EQ(factory.made, 1);
    EXPECT_EQ(factory.created, (std::vector<std::array<int32_t, 5>>{{720, 486, 4, 33, 15}, {1920, 1080, 4, 33, 15}}));

    factory.succeeds = false;
    EXPECT_EQ(m_item->CreatePlayRangeRingBuffer(720, 486), nullptr);
    EXPECT_EQ(m_item->GetPlayRangeRingBuffer(), nullptr);
    EXPECT_EQ(factory.destroyed, 1);
    EXPECT_EQ(log.Count("FB", "Cannot create ring buffer for PlayRange"), 2u);
    EXPECT_EQ(m_item->CreatePlayRangeRingBuffer(0, 486), nullptr) << "an empty size";
    m_item.reset();
    EXPECT_EQ(factory.destroyed, 2);
}

} // namespace
