// What happens around a play of an output: the play with nothing of its own
// to play, the animation-length limit of older boards, the stop that the
// "IgnoreEvent24" setting switches off (its notice file), and the play of a
// playlist line through the main frame.

#include "output/FakeFrameTarget.h"
#include "output/playout/PlayoutTestSupport.h"
#include "output/Event24Notice.h"
#include "output/ports/PlaylistLinePlay.h"
#include "output/scenes/RecordingFrameBuffer.h"

#include "platform/messaging/WindowMessages.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/threads/ThreadEvent.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "support/TempDir.h"
#include "support/scene/SceneTestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;
using orvia::test::WaitUntil;

class PlayRequests : public orvia::test::SceneTest
{
protected:
    void TearDown() override
    {
        orvia::ServiceOrDefault<orvia::PromptService>().SetStatusHook(nullptr);
        SceneTest::TearDown();
    }
    // The canvas message: `length` frames long.
    static void Message(orvia::CFrameBuffer& fb, int32_t length)
    {
        orvia::CPlayItem* item = orvia::test::NewPlayItem();
        CNode* node = orvia::test::MakeNode(orvia::ptype::Flipbook, QStringLiteral("n"), item->GetScene());
        node->FindTransformation(QStringLiteral("Default"))->Resize(static_cast<float>(length - 1), false, true);
        item->GetScene()->AddLink(node, nullptr, -1, false);
        ASSERT_GE(fb.GetCanvasSceneManager()->AddScene(item, 0x200, true), 0);
    }
    // The texts of the prompts asked from now on.
    void CollectPrompts()
    {
        {
            std::lock_guard lock(m_promptLock);
            m_prompts.clear();
        }
        orvia::ServiceOrDefault<orvia::PromptService>().SetStatusHook([this](const orvia::PromptRecord& record) {
            std::lock_guard lock(m_promptLock);
            m_prompts.push_back(record.text);
        });
    }
    std::vector<QString> Prompts()
    {
        std::lock_guard lock(m_promptLock);
        return m_prompts;
    }
    orvia::test::ListTransformEventsScope m_scope;

private:
    std::mutex m_promptLock; // guards m_prompts
    std::vector<QString> m_prompts;
};

TEST_F(PlayRequests, APlayWithNothingToPlayEndsAndIsReported)
{
    // The base buffer has no play of its own: the play still ends, the
    // playing event is set and the end is reported.
    orvia::test::RecordingFrameBuffer fb;
    Message(fb, 30);
    ASSERT_TRUE(fb.Play(false, -1));
    ASSERT_TRUE(fb.GetPlayingEvent().Wait(5000));
    ASSERT_TRUE(WaitUntil([&] {
        for (const auto& [message, text] : fb.Messages()) {
            if (message == orvia::msg::UWM_FRAMEBUFFER_VIEW_UPDATE) {
                return true;
            }
        }
        return false;
    }));
    EXPECT_FALSE(fb.IsPlaying());
    // A new play can start.
    EXPECT_TRUE(fb.Play(false, -1));
    EXPECT_TRUE(fb.GetPlayingEvent().Wait(5000));
}

// An older standard-definition board: software play, six seconds at most.
class LimitedBoard : public orvia::test::RecordingFrameBuffer
{
public:
    ~LimitedBoard() override { StopPlayThreads(); }
    uint32_t GetPlayCaps() const override { return 0x8; }
    bool IsAnimationLengthLimited() const override { return limited; }
    int32_t ReplacedFrame(int32_t, bool, const std::vector<orvia::CPlayItem*>*)
    {
        return kOutputFrameEnded;
    }
    orvia::test::ReplacedFrameTarget m_frameTarget{*this, [this](const orvia::OutputFrameStep& step) {
        return ReplacedFrame(step.frame, step.progressive, step.items);
    }};
    bool limited = true;
};

TEST_F(PlayRequests, AMessageTooLongForTheBoardIsRefused)
{
    const struct
    {
        int32_t frames;
        bool limited;
        bool plays;
    } cases[] = {
        {179, true, true},  // 5.97 s at 29.97 frames a second
        {180, true, false}, // 6.006 s: above six seconds
        {600, false, true}, // a board without the limit
    };
    for (const auto& c : cases) {
        LimitedBoard fb;
        fb.limited = c.limited;
        Message(fb, c.frames);
        CollectPrompts();
        EXPECT_EQ(fb.Play(false, -1), c.plays) << c.frames;
        const std::vector<QString> prompts = Prompts();
        if (c.plays) {
            EXPECT_TRUE(fb.GetPlayingEvent().Wait(5000));
            for (const QString& text : prompts) {
                EXPECT_FALSE(text.startsWith(QStringLiteral("Animation Length"))) << text.toStdString();
            }
        } else {
            EXPECT_EQ(prompts, (std::vector<QString>{QStringLiteral("Animation Length exceeds limits for this FrameBuffer.")}));
            EXPECT_FALSE(fb.IsPlaying());
        }
    }
}

TEST_F(PlayRequests, TheIgnoreSettingLeavesTheOutputAndWritesANotice)
{
    // The notice goes to the desktop folder of this test's own home.
    orvia::test::TempDir home;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QByteArray::fromStdString(home.path()));
    QDir(QString::fromStdString(home.path())).mkpath(QStringLiteral("Desktop"));
    const QString notice = QString::fromStdString(home.path()) + QStringLiteral("/Desktop/EVENT24.txt");
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();

    // Ignored: what is on output stays there, and the notice is written.
    store.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("IgnoreEvent24"), 1);
    {
        orvia::test::RecordingFrameBuffer fb;
        ASSERT_GE(fb.GetOutputSceneManager()->AddScene(orvia::test::NewItem(), 0x200, true), 0);
        EXPECT_TRUE(fb.Stop(true));
        EXPECT_EQ(fb.GetOutputSceneManager()->GetPlayMapSize(), 1);
    }
    // A stop that runs writes nothing.
    store.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("IgnoreEvent24"), 0);
    {
        orvia::test::RecordingFrameBuffer fb;
        EXPECT_TRUE(fb.Stop(true));
    }
    qputenv("HOME", oldHome);

    QFile file(notice);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1);
    // "<ctime without its line end>: <text>. Orvia Event 24 will not be sent"
    const QRegularExpression shape(QStringLiteral(
        R"(^\w{3} \w{3} [ \d]\d \d\d:\d\d:\d\d \d{4}: Ignoring CFrameBuffer\(0\)::StopBuffer\. Orvia Event 24 will not be sent$)"));
    EXPECT_TRUE(shape.match(lines.front()).hasMatch()) << lines.front().toStdString();
}

TEST_F(PlayRequests, TheNoticeFileNeedsAFolder)
{
    orvia::test::TempDir folder;
    const QString path = QString::fromStdString(folder.path());
    EXPECT_TRUE(orvia::AppendEvent24Notice(QStringLiteral("first"), path));
    EXPECT_TRUE(orvia::AppendEvent24Notice(QStringLiteral("second"), path));
    QFile file(path + QStringLiteral("/EVENT24.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()).count(QStringLiteral("will not be sent\n")), 2);
    EXPECT_FALSE(orvia::AppendEvent24Notice(QStringLiteral("lost"), path + QStringLiteral("/missing")));
}

// The main frame's side: it accepts lines (or not) and, for a request with
// a done event, signals the end of the play from its own thread (after
// `delay`; never when it is 0).
class LinePlayer : public orvia::IPlaylistLinePlayer
{
public:
    ~LinePlayer() override
    {
        if (m_worker.joinable()) {
            m_worker.join();
        }
    }
    bool PlayLine(const orvia::PlaylistPlayRecord& record) override
    {
        takeTimes.push_back(record.line->takeTime);
        lineWords.push_back(record.line->lineWord);
        synchronous.push_back(record.done == nullptr);
        buffers.push_back(record.bufferNumber);
        if (accept && record.done && delay.count() > 0) {
            std::shared_ptr<orvia::ThreadEvent> done = record.done;
            m_worker = std::thread([this, done] {
                std::this_thread::sleep_for(delay);
                signalled = true;
                done->Set();
            });
        }
        return accept;
    }
    bool accept = true;
    std::chrono::milliseconds delay{50};
    std::atomic<bool> signalled{false};
    std::vector<int32_t> takeTimes;
    std::vector<int32_t> lineWords;
    std::vector<bool> synchronous;
    std::vector<int32_t> buffers;

private:
    std::thread m_worker;
};

class EffectBuffer : public orvia::test::RecordingFrameBuffer
{
public:
    bool SetupEffect(orvia::IOutputCutEffect* effect, bool out) override
    {
        setUp.emplace_back(effect, out);
        return true;
    }
    std::vector<std::pair<orvia::IOutputCutEffect*, bool>> setUp;
};

TEST_F(PlayRequests, APlaylistLineIsPlayedThroughTheMainFrame)
{
    const struct
    {
        bool synchronous;
        bool accept;
        bool currentBuffer;
    } cases[] = {{true, true, false}, {false, true, false}, {false, false, false}, {true, false, false},
                 {false, true, true}};
    for (const auto& c : cases) {
        LinePlayer player;
        player.accept = c.accept;
        orvia::ScopedService<orvia::IPlaylistLinePlayer> service(&player);
        EffectBuffer fb;
        fb.SetNumber(3);
        orvia::test::CountingEffect in(10);
        orvia::test::CountingEffect out(10);
        orvia::PlaylistLineRequest line;
        line.takeTime = 0x00010203;
        line.lineWord = 7;
        line.currentBuffer = c.currentBuffer;
        line.effectIn = &in;
        line.effectInDone = false;
        line.effectOut = &out;
        line.effectOutDone = true; // already done: left alone
        EXPECT_EQ(fb.PlayPlaylistLine(c.synchronous, &line), c.accept);
        // The take time and the line word reach the main frame unchanged.
        EXPECT_EQ(player.takeTimes, (std::vector<int32_t>{0x00010203}));
        EXPECT_EQ(player.lineWords, (std::vector<int32_t>{7}));
        EXPECT_EQ(player.synchronous, (std::vector<bool>{c.synchronous}));
        EXPECT_EQ(player.buffers, (std::vector<int32_t>{c.currentBuffer ? 0 : 3}));
        // An accepted asynchronous line returns only after the done signal.
        EXPECT_EQ(player.signalled.load(), !c.synchronous && c.accept);
        ASSERT_EQ(fb.setUp.size(), 1u);
        EXPECT_EQ(fb.setUp.front(), std::make_pair(static_cast<orvia::IOutputCutEffect*>(&in), false));
    }
}

// A stopped run stops waiting for a take the main frame never ends, on the
// user-interface thread as on any other.
TEST_F(PlayRequests, AStoppedRunEndsTheWaitForItsTake)
{
    LinePlayer player;
    player.delay = std::chrono::milliseconds(0);
    orvia::ScopedService<orvia::IPlaylistLinePlayer> service(&player);
    orvia::test::RecordingFrameBuffer fb;
    orvia::ThreadEvent stop(orvia::ThreadEvent::ResetMode::Manual, false);
    orvia::PlaylistLineRequest line;
    line.stop = &stop;
    std::thread stopper([&stop] {
        std::this_thread::sleep_for(30ms);
        stop.Set();
    });
    EXPECT_TRUE(fb.PlayPlaylistLine(false, &line));
    stopper.join();
    EXPECT_TRUE(stop.IsSet());
    std::thread other([&] { EXPECT_TRUE(fb.PlayPlaylistLine(false, &line)); });
    other.join();
    EXPECT_EQ(player.synchronous, (std::vector<bool>{false, false}));
}

TEST_F(PlayRequests, APlaylistLineNeedsALineAndAMainFrame)
{
    orvia::test::RecordingFrameBuffer fb;
    orvia::PlaylistLineRequest line;
    EXPECT_FALSE(fb.PlayPlaylistLine(true, &line));
    EXPECT_FALSE(fb.PlayPlaylistLine(false, &line));
    LinePlayer player;
    orvia::ScopedService<orvia::IPlaylistLinePlayer> service(&player);
    EXPECT_FALSE(fb.PlayPlaylistLine(true, nullptr));
    EXPECT_TRUE(player.buffers.empty());
}

} // namespace
