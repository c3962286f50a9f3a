// Taking a message off air through the main frame: the Erase command
// (ID_ERASE_OUTPUT, the keys Ctrl+Q, Ctrl+Shift+Q and Alt+F11) and the remote
// stop of a frame buffer (UWM_STOP_FRAMEBUFFER: mode 1 with the erase of its picture, as the
// keys 0xD5 0xFE send it, mode 2 without, as 0xFE sends it; mode 0 only asks
// whether the buffer exists). Each leaves the output empty; the Erase empties
// the canvas too and records what it erased.

#include "mainframe/MainFrameTestSupport.h"

#include "document/ports/InputState.h"
#include "mainframe/ReadRequest.h"
#include "output/scenes/SceneManager.h"
#include "platform/threads/ThreadEvent.h"

#include <gtest/gtest.h>

#include <functional>

namespace orvia::test {
namespace {

class HeldKeys : public IInputState
{
public:
    bool ControlDown() const override { return false; }
    bool ShiftDown() const override { return shift; }
    bool PrimaryButtonDown() const override { return false; }
    bool ArrowKeyDown() const override { return false; }
    bool shift = false;
};

class TakeOffTest : public MainFrameTest
{
protected:
    // Message `number` read into FB1 and played: it is on the output.
    void PutOnAir(int32_t number)
    {
        SaveNumberedMessage(number);
        ASSERT_EQ(frame->OnReadMessageNumber(number), 1);
        auto done = std::make_shared<ThreadEvent>();
        CReadRequest request("", 1);
        request.completion = done;
        ASSERT_EQ(Send(msg::UWM_PLAY, 0, 0, std::make_unique<CReadRequest>(request)), 1);
        ASSERT_EQ(OutputFile(Fb(1)), QStringLiteral("%1.orv").arg(number, 8, 10, QLatin1Char('0')));
    }
    // The message taken last has joined the output's play map.
    bool WaitOnTheOutput()
    {
        CSceneManager& output = *Fb(1).GetOutputSceneManager();
        return WaitPumping([&] { return output.GetPendingAddCount() == 0 && output.GetPlayMapSize() == 1; }, 20000,
                           10);
    }
    bool Recorded(const QString& line) const
    {
        return std::find(macros.lines.begin(), macros.lines.end(), line) != macros.lines.end();
    }

    HeldKeys keys;
    ScopedService<IInputState> keysService{&keys};
};

TEST_F(TakeOffTest, EachStopThatTakesOffLeavesTheOutputEmpty)
{
    const struct
    {
        const char* what;
        std::function<void()> takeOff;
        bool off;
    } cases[] = {
        {"the Erase command", [this] { EXPECT_TRUE(frame->OnCommand(cmd::ID_ERASE_OUTPUT)); }, true},
        {"a remote stop with the erase",
         [this] { EXPECT_EQ(Send(msg::UWM_STOP_FRAMEBUFFER, 1, 1), 1); }, true},
        {"a remote stop without the erase",
         [this] { EXPECT_EQ(Send(msg::UWM_STOP_FRAMEBUFFER, 1, 2), 1); }, true},
        {"the remote question whether the buffer exists",
         [this] { EXPECT_EQ(Send(msg::UWM_STOP_FRAMEBUFFER, 1, 0), 1); }, false},
    };
    int32_t number = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PutOnAir(++number);
        // The first row stops the message while it may still wait for the
        // play to take it in: a stop right after a take takes it off too.
        if (number > 11) {
            ASSERT_TRUE(WaitOnTheOutput());
        }
        c.takeOff();
        CSceneManager& output = *Fb(1).GetOutputSceneManager();
        EXPECT_EQ(output.GetPlayMapSize() == 0, c.off);
        EXPECT_EQ(OutputFile(Fb(1)).isEmpty(), c.off);
        // Whatever is left ends before the next row.
        Fb(1).Stop(true);
    }
}

TEST_F(TakeOffTest, TheEraseEmptiesTheCanvasAndShiftKeepsItToTheScene)
{
    for (const bool shift : {false, true}) {
        SCOPED_TRACE(shift ? "with Shift" : "without Shift");
        macros.lines.clear();
        PutOnAir(shift ? 21 : 20);
        ASSERT_TRUE(WaitOnTheOutput());
        keys.shift = shift;
        ASSERT_TRUE(frame->OnCommand(cmd::ID_ERASE_OUTPUT));
        keys.shift = false;
        EXPECT_EQ(Fb(1).GetOutputSceneManager()->GetPlayMapSize(), 0);
        EXPECT_EQ(Recorded(QStringLiteral("ActiveCanvas.Scene.Erase(EraseScene)\r\n")), shift);
        EXPECT_EQ(Recorded(QStringLiteral("ActiveCanvas.Scene.Erase(EraseScenes)\r\n")), !shift);
        // The canvas holds an empty message: its file is no longer shown.
        EXPECT_TRUE(document->GetMessageDescription().isEmpty() || CanvasFile(Fb(1)).isEmpty());
    }
}

} // namespace
} // namespace orvia::test
