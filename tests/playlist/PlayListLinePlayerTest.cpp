// The playlist's line player: a take handed to the main frame as its play
// request, posted with the take's done event or sent with one of its own.

#include "mainframe/ReadRequest.h"
#include "platform/messaging/MessageReceiver.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/threads/ThreadEvent.h"
#include "platform/threads/WorkerThread.h"
#include "playlist/executor/PlayListLinePlayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

namespace playlist_line_player_test {

using orvia::PlaylistLineRequest;
using orvia::PlaylistPlayRecord;

// What the main frame received with one play request.
struct ReceivedPlay
{
    uint32_t message = 0;
    uintptr_t word = 0;
    int32_t buffer = 0;
    int32_t lineWord = 0;
    bool hasPath = true;
    std::shared_ptr<orvia::ThreadEvent> completion;
};

class FakeTakeFrame
{
public:
    FakeTakeFrame()
    {
        m_worker.Start();
        m_receiver = std::make_unique<orvia::MessageReceiver>(
            [this](uint32_t message, uintptr_t wParam, intptr_t, std::unique_ptr<orvia::MessagePayload> payload) {
                auto* request = dynamic_cast<orvia::CReadRequest*>(payload.get());
                std::lock_guard lock(m_lock);
                ReceivedPlay play;
                play.message = message;
                play.word = wParam;
                if (request) {
                    play.buffer = request->frameBuffer;
                    play.lineWord = request->reserved;
                    play.hasPath = request->path.has_value();
                    play.completion = request->completion;
                    request->SignalCompletion();
                }
                m_plays.push_back(play);
                return intptr_t{1};
            },
            m_worker.Queue());
    }
    ~FakeTakeFrame() { m_receiver.reset(); }

    orvia::ReceiverRef Ref() const { return m_receiver->Ref(); }
    void Close() { m_receiver.reset(); }
    std::vector<ReceivedPlay> Plays()
    {
        std::lock_guard lock(m_lock);
        return m_plays;
    }

private:
    orvia::WorkerThread m_worker{"FakeTakeFrame"};
    std::unique_ptr<orvia::MessageReceiver> m_receiver;
    std::mutex m_lock; // guards m_plays
    std::vector<ReceivedPlay> m_plays;
};

TEST(PlayListLinePlayer, APostedTakeCarriesItsWordsAndDoneEvent)
{
    FakeTakeFrame frame;
    orvia::playlist::CPlayListLinePlayer player(frame.Ref());
    PlaylistLineRequest line;
    line.takeTime = 0x23595900;
    line.lineWord = 4;
    PlaylistPlayRecord record;
    record.bufferNumber = 2;
    record.done = std::make_shared<orvia::ThreadEvent>(orvia::ThreadEvent::ResetMode::Manual, false);
    record.line = &line;
    ASSERT_TRUE(player.PlayLine(record));
    ASSERT_TRUE(record.done->Wait(5000));
    const std::vector<ReceivedPlay> plays = frame.Plays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].message, orvia::msg::UWM_PLAY);
    EXPECT_EQ(plays[0].word, 0x23595900u);
    EXPECT_EQ(plays[0].buffer, 2);
    EXPECT_EQ(plays[0].lineWord, 4);
    EXPECT_FALSE(plays[0].hasPath);
    EXPECT_EQ(plays[0].completion, record.done);
}

TEST(PlayListLinePlayer, ASentTakeReturnsAfterThePlayWithAnEventOfItsOwn)
{
    FakeTakeFrame frame;
    orvia::playlist::CPlayListLinePlayer player(frame.Ref());
    PlaylistLineRequest line; // at once
    PlaylistPlayRecord record;
    record.line = &line;
    ASSERT_TRUE(player.PlayLine(record));
    const std::vector<ReceivedPlay> plays = frame.Plays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].word, static_cast<uintptr_t>(0xFFFFFFFFu));
    EXPECT_EQ(plays[0].buffer, 0);
    ASSERT_TRUE(plays[0].completion);
    EXPECT_TRUE(plays[0].completion->IsSet());
}

TEST(PlayListLinePlayer, NoMainFrameOrNoLineTakesNothing)
{
    PlaylistLineRequest line;
    PlaylistPlayRecord record;
    record.line = &line;
    // The program's player without a main frame.
    orvia::playlist::CPlayListLinePlayer program;
    EXPECT_FALSE(program.PlayLine(record));
    FakeTakeFrame frame;
    orvia::playlist::CPlayListLinePlayer player(frame.Ref());
    EXPECT_FALSE(player.PlayLine(PlaylistPlayRecord{}));
    frame.Close();
    EXPECT_FALSE(player.PlayLine(record));
}

} // namespace playlist_line_player_test
