// The remote commands on the main frame's read road: a command processor fed
// on a connection's thread, as a serial port or telnet session feeds it,
// reaches the main frame through its installed remote port; the main frame
// runs the work on its own (this test's) thread and the replies go back on
// the connection.

#include "mainframe/RemoteCommandsFixture.h"

#include "document/DocumentCommands.h"
#include "document/ports/MacroEngine.h"
#include "document/ports/OutputChannelControl.h"
#include "mainframe/HeadlessCanvasView.h"
#include "mainframe/HeldCanvasView.h"
#include "mainframe/OutputControlDefaults.h"
#include "output/ports/OutputCanvasView.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/messaging/LongLoadTurns.h"
#include "remote/RecallKeypad.h"
#include "remote/VLErrors.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/LogCapture.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orvia::test {
namespace {

TEST_F(RemoteCommandsTest, ReadKeyReadsTheNumberIntoTheCurrentFrameBufferAndTakesIt)
{
    SaveNumberedMessage(42);
    Fb(1).GetCanvasSceneManager()->DeleteItems(false, nullptr);
    EXPECT_EQ(Feed("Y\\42\xF8\\\\\r"), "*\r\n");
    EXPECT_EQ(OutputFile(Fb(1)), QStringLiteral("00000042.orv"));
    EXPECT_EQ(events.events.front(), std::make_pair(CMainFrame::kEventRead, 1));
    // The take: remote busy raised for it and lowered after it.
    EXPECT_EQ(Feed("Y\\\xD5\xF9\\\\\r"), "*\r\n");
    EXPECT_EQ(OutputFile(Fb(1)), QStringLiteral("00000042.orv"));
    EXPECT_FALSE(frame->IsRemoteBusy());
    EXPECT_FALSE(frame->KeysFromRemote());
}

// A command that fails answers its error and never takes down what is on air.
TEST_F(RemoteCommandsTest, FailedCommandsAnswerTheirErrorAndKeepWhatIsOnAir)
{
    PutOnAir(5);
    struct Case
    {
        const char* what;
        std::string command;
        std::string reply;
    };
    const Case cases[] = {
        {"a missing message", "Y\\77\xF8\\\\\r", "000040b3\r\n"},
        {"a corrupt message", "Y\\6\xF8\\\\\r", "000040b3\r\n"},
        {"the alternate take (no paired output)", "Y\\\xD5\xCF\xF9\\\\\r", "00004192\r\n"},
        {"a read-and-play of a missing message", "V\\5\\3\\1\\1\\78\\1\\data\\\\\r",
         "*\r\n" + WithChecksum("V\\3\\000040b3\\\\")},
        {"the number request of V 5 16 above 3", "V\\5\\16\\4\\\\\r", "000041c5\r\n"},
        // The canvas view goes to a frame only by a frame code (kind S).
        {"the go-to-frame of V 7 T by a time code", "V\\7\\T\\T\\01:02:03:04\\\\\r", "00004192\r\n"},
    };
    WriteMessageBytes(QStringLiteral("00000006.orv"), "not a message at all");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Feed(c.command), c.reply);
        EXPECT_EQ(OutputFile(Fb(1)), QStringLiteral("00000005.orv"));
        EXPECT_FALSE(frame->KeysFromRemote());
    }
}

TEST_F(RemoteCommandsTest, ReadAndPlayReadsTheMessageIntoItsFrameBufferAndTakesIt)
{
    SaveNumberedMessage(42);
    Fb(1).GetCanvasSceneManager()->DeleteItems(false, nullptr);
    LogCapture log;
    EXPECT_EQ(Feed("V\\5\\3\\1\\1\\42\\1\\\\\\\\\r"), "*\r\n" + WithChecksum("*V\\3\\\\"));
    EXPECT_EQ(OutputFile(Fb(1)), QStringLiteral("00000042.orv"));
    for (const char* step : {"Read", "Update", "Redraw", "Transfer"})
        EXPECT_EQ(log.Count("Automation", std::string("V\\5 ") + step + " completed in "), 1u) << step;
}

// V 6 takes what the frame buffer's canvas holds to air (without waiting
// for the play's end when its flag is 1).
TEST_F(RemoteCommandsTest, FrameBufferPlayTakesTheCanvasToAir)
{
    SaveNumberedMessage(8);
    Fb(1).GetCanvasSceneManager()->DeleteItems(false, nullptr);
    ASSERT_EQ(frame->OnReadMessageNumber(8), 1);
    ASSERT_TRUE(OutputFile(Fb(1)).isEmpty());
    EXPECT_EQ(Feed("V\\6\\1\\1\\\\\r"), "*\r\n");
    EXPECT_EQ(OutputFile(Fb(1)), QStringLiteral("00000008.orv"));
}

// The stop messages of the escape key and of the frame-buffer stop: mode 0
// of the stop only asks whether the frame buffer exists.
TEST_F(RemoteCommandsTest, EscapeAndStopReachTheFrameBuffer)
{
    struct Case
    {
        const char* what;
        uint32_t message;
        intptr_t wParam;
        intptr_t lParam;
        intptr_t answer;
        bool stopped;
    };
    const Case cases[] = {
        {"stop mode 0 only asks", msg::UWM_STOP_FRAMEBUFFER, 1, 0, 1, false},
        {"another key than escape", msg::UWM_REMOTE_KEY, 13, 1, 1, false},
        {"escape on FB1", msg::UWM_REMOTE_KEY, 27, 1, 1, true},
        {"stop FB1 with the option", msg::UWM_STOP_FRAMEBUFFER, 1, 1, 1, true},
        {"stop a missing buffer falls back to the current one", msg::UWM_STOP_FRAMEBUFFER, 9, 2, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // FB1 plays.
        Fb(1).SetRunning(true);
        Fb(1).SetStopRequested(false);
        intptr_t answer = -1;
        std::atomic<bool> done{false};
        std::thread connectionThread([&] {
            // The remote port's escape key and frame key, and the key
            // message other senders send.
            if (c.message == msg::UWM_STOP_FRAMEBUFFER)
                answer = frame->StopFrameBuffer(static_cast<int32_t>(c.wParam), static_cast<int32_t>(c.lParam));
            else if (c.wParam == CMainFrame::kStopEscapeKey)
                answer = frame->StopByEscape(static_cast<int32_t>(c.lParam));
            else
                answer = Send(c.message, c.wParam, c.lParam);
            done = true;
        });
        WaitPumping([&] { return done.load(); }, 20000);
        connectionThread.join();
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(Fb(1).IsStopRequested(), c.stopped);
        Fb(1).SetRunning(false);
    }
}

// After the request for external data went out, the R command fills the
// marked field of the message read; an R command nobody awaits is refused.
TEST_F(RemoteCommandsTest, TheRCommandFillsTheMarkedFieldsOfTheMessageRead)
{
    CWindow2D::RegisterKinds();
    if (!Fb(1).GetCanvasSceneManager()->GetCurrentItem())
        Fb(1).AddSceneToPlayMap(true, 0, true);
    AddTextWindow(*Fb(1).GetScene(), "Title", "Title");
    AddTextWindow(*Fb(1).GetScene(), "Score", "0 : 0")->SetUpdateWords(0, 1, 0);
    SaveNumberedMessage(42);
    ProcessorRemoteControl remote(messageFolder, processor, connection);
    remote.enabled = true;
    ScopedService<IRemoteControl> remoteService(&remote);
    frame->Preferences().Set(PrefInt::AutoPlayOnRead, 1);
    // The read's own wait for the update ends unanswered at once.
    frame->SetExternalPromptLimit(10);
    ASSERT_EQ(frame->OnReadMessageNumber(42), 1);
    connection.Take();
    const auto canvasTexts = [&] {
        CPlayItem* item = Fb(1).GetCanvasSceneManager()->GetCurrentItem();
        return TextWindowTexts(item ? item->GetScene() : nullptr);
    };
    ASSERT_EQ(canvasTexts(), (std::vector<std::string>{"Title", "0 : 0"}));

    EXPECT_EQ(Feed("R\\42\\2 : 1\\\\\r"), "00004192\r\n");
    processor.BeginXCommand(42, "00000042");
    processor.AddXField(2, "Score");
    ASSERT_TRUE(processor.SendXCommand(&connection));
    connection.Take();
    EXPECT_EQ(Feed("R\\42\\2 : 1\\\\\r"), "*\r\n");
    EXPECT_EQ(canvasTexts(), (std::vector<std::string>{"Title", "2 : 1"}));
    EXPECT_EQ(processor.State(), CVLCmdProcess::kIdle);
    EXPECT_EQ(processor.PendingUpdateNumber(), -1);
}

// The macro engine of the E command: it knows one procedure and answers as told.
class AnsweringMacroEngine : public IMacroEngine
{
public:
    int32_t ExecuteMacroStatement(const QString& text) override
    {
        ran.push_back(text);
        return result;
    }
    QString GetMacroErrorText() const override { return QStringLiteral("Expected end of statement"); }
    bool HasMacro(const QString& name) const override { return name == QStringLiteral("Foo"); }
    void StopExecutingMacro() override {}
    bool IsMacroExecuting() const override { return false; }
    std::vector<QString> ran;
    int32_t result = 0;
};

// E hands its code to the macro engine on the main frame's thread; a
// procedure the engine has already, and each engine failure, answer their
// own codes; without an engine the code is refused.
TEST_F(RemoteCommandsTest, MacroCodeRunsInTheMacroEngine)
{
    AnsweringMacroEngine engine;
    struct Case
    {
        const char* what;
        bool installed;
        std::string command;
        int32_t result;
        std::string reply;
        size_t runs;
    };
    const Case cases[] = {
        {"the code runs", true, "E\\sub Bar()~MsgBox 1~end sub\\\\\r", 0, "*\r\n", 1},
        {"a success of the engine above 0", true, "E\\MsgBox 2\\\\\r", 3, "*\r\n", 2},
        {"a procedure the engine has", true, "E\\sub Foo()~end sub\\\\\r", 0, "000041d7\r\n", 2},
        {"another macro executes", true, "E\\MsgBox 3\\\\\r", IMacroEngine::kMacroExecuting, "000041d8\r\n", 3},
        {"a syntax error", true, "E\\MsgBox (\\\\\r", static_cast<int32_t>(0xA001F201u), "000041d6\r\n", 4},
        {"no engine", false, "E\\sub Foo()~end sub\\\\\r", 0, "000041d6\r\n", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<ScopedService<IMacroEngine>> slot;
        if (c.installed)
            slot = std::make_unique<ScopedService<IMacroEngine>>(&engine);
        engine.result = c.result;
        EXPECT_EQ(Feed(c.command), c.reply);
        EXPECT_EQ(engine.ran.size(), c.runs);
    }
    ASSERT_FALSE(engine.ran.empty());
    EXPECT_EQ(engine.ran.front(), QStringLiteral("sub Bar()\r\nMsgBox 1\r\nend sub"));
}

// The outputs as the document's erase commands reach them.
class NotedChannelControl : public IOutputChannelControl
{
public:
    int32_t GetLastNumber() const override { return 2; }
    bool Exists(int32_t number) const override { return number >= 0 && number <= 2; }
    bool IsLiveOutput(int32_t number) const override { return number >= 1 && number <= 2; }
    bool IsHardwareOutput(int32_t number) const override { return IsLiveOutput(number); }
    int32_t CountHardwareOutputs() const override { return 2; }
    int32_t GetInUse(int32_t) const override { return 0; }
    int32_t GetRole(int32_t) const override { return 1; }
    int32_t GetOutputGroup(int32_t) const override { return 16; }
    bool IsBusy(int32_t, int32_t) const override { return false; }
    bool SelectFrameBuffer(int32_t, int32_t, int32_t) override { return true; }
    void Erase(int32_t number, int32_t, int32_t) override { erased.push_back(number); }
    void EraseAllOutputs() override { erased.push_back(-1); }
    bool SwapContents(int32_t, int32_t) override { return false; }
    std::vector<int32_t> erased;
};

// The recall keypad's clear key erases the active output, and its air key
// (while something is on air) erases every output, through the canvas
// document's commands; a menu command nothing serves is refused.
TEST_F(RemoteCommandsTest, KeypadEraseKeysReachTheDocumentsOutputs)
{
    NotedChannelControl outputs;
    ScopedService<IOutputChannelControl> outputsSlot(&outputs);
    NotedConnection display;
    CRecallKeypad keypad(processor, display);
    const auto press = [&](char key) {
        std::atomic<bool> done{false};
        std::thread keypadThread([&] {
            keypad.OnKey(key);
            done = true;
        });
        EXPECT_TRUE(WaitPumping([&] { return done.load(); }, 20000));
        keypadThread.join();
    };
    press('E');
    EXPECT_EQ(outputs.erased, (std::vector<int32_t>{1}));
    // The air key puts the canvas on air first (LIVE mode), then takes all off.
    press('I');
    EXPECT_EQ(keypad.FirstLine().substr(0, 5), "FB:1*");
    LogCapture log;
    press('I');
    EXPECT_EQ(outputs.erased, (std::vector<int32_t>{1, -1, 1}));
    // Its "Edit scene on output" (40052) ends the LIVE mode again.
    EXPECT_EQ(log.Count("Main", "remote command 40052 is not built yet"), 0u);
    EXPECT_EQ(Send(msg::UWM_QUERY_LIVE, 0, 0), 0);
}

// A remote call that reaches the main frame in the middle of a message load
// (the loop turns, and what the turn runs on this thread calls the frame at
// once) is answered without running, a take with the protocol's time-out and
// a read with nothing read; the remote busy flag, which changes no message,
// is set.
TEST_F(RemoteCommandsTest, RemoteCallsInTheMiddleOfALoadAreRefusedButTheBusyFlagIsSet)
{
    LogCapture log;
    bool turned = false;
    int32_t swapAnswer = 0;
    bool read = true;
    QTimer callDuringTurn;
    callDuringTurn.setSingleShot(true);
    QObject::connect(&callDuringTurn, &QTimer::timeout, [&] {
        turned = LongLoadScope::IsTurning();
        swapAnswer = frame->SwapOutput();
        read = frame->RemoteReadNext(1);
        frame->SetRemoteBusy(true);
    });
    {
        LongLoadScope load;
        callDuringTurn.start(0);
        std::this_thread::sleep_for(kLoadTurnInterval + std::chrono::milliseconds(5));
        TurnLoopDuringLoad();
    }
    ASSERT_TRUE(turned) << "the turn ran the calls";
    EXPECT_EQ(swapAnswer, vexlan::kTimedOut);
    EXPECT_FALSE(read);
    EXPECT_TRUE(frame->IsRemoteBusy());
    EXPECT_EQ(log.Count("Main", "refused: a message load runs"), 2u);
    frame->SetRemoteBusy(false);
}

// "Edit scene on output" toggles the LIVE mode as "Render scene to output"
// does.
TEST_F(RemoteCommandsTest, EditSceneOnOutputTogglesTheLiveMode)
{
    const auto run = [&](uint32_t command) {
        int32_t answer = -1;
        std::atomic<bool> done{false};
        std::thread connectionThread([&] {
            answer = frame->RunCommand(command);
            done = true;
        });
        EXPECT_TRUE(WaitPumping([&] { return done.load(); }, 20000));
        connectionThread.join();
        return answer;
    };
    EXPECT_EQ(run(cmd::ID_EDIT_SCENE_ON_OUTPUT), 0);
    EXPECT_EQ(Send(msg::UWM_QUERY_LIVE, 0, 0), 1);
    EXPECT_EQ(run(cmd::ID_EDIT_SCENE_ON_OUTPUT), 0);
    EXPECT_EQ(Send(msg::UWM_QUERY_LIVE, 0, 0), 0);
    EXPECT_EQ(run(cmd::ID_RENDER_SCENE_TO_OUTPUT), 0);
    EXPECT_EQ(Send(msg::UWM_QUERY_LIVE, 0, 0), 1);
}

// The canvas view notes what the main frame asks of it, in order.
class NotingCanvasView : public CHeadlessCanvasView
{
public:
    void ActivateFrame() override { calls.emplace_back("activate"); }
    void SetLive(bool on) override
    {
        calls.emplace_back("live");
        CHeadlessCanvasView::SetLive(on);
    }
    void SetCurrentFrame(int32_t frame) override
    {
        calls.emplace_back("frame");
        CHeadlessCanvasView::SetCurrentFrame(frame);
    }
    std::vector<std::string> calls;
};

// Outputs that cannot take a canvas message anywhere.
class NoTransferOutputs : public COutputControlDefaults
{
public:
    bool CanTransferToOutput(CFrameBuffer&) override { return false; }
};

// "Edit scene on output" (and "Render scene to output") brings the canvas
// view's frame forward and switches LIVE mode; it is refused, LIVE mode
// kept, while the current frame buffer cannot take its canvas to an output
// or plays in the canvas.
TEST_F(RemoteCommandsTest, RenderToOutputIsRefusedWhileTheCanvasPlaysOrCannotTransfer)
{
    NotingCanvasView view;
    ScopedService<ICanvasView> viewService(&view);
    const auto run = [&](uint32_t command) {
        int32_t answer = -1;
        std::atomic<bool> done{false};
        std::thread connectionThread([&] {
            answer = frame->RunCommand(command);
            done = true;
        });
        EXPECT_TRUE(WaitPumping([&] { return done.load(); }, 20000));
        connectionThread.join();
        return answer;
    };

    EXPECT_EQ(run(cmd::ID_EDIT_SCENE_ON_OUTPUT), 0);
    EXPECT_TRUE(view.IsLive());
    EXPECT_EQ(view.calls, (std::vector<std::string>{"activate", "live"})) << "the frame comes forward first";

    {
        NoTransferOutputs outputs;
        ScopedService<IOutputControl> outputService(&outputs);
        EXPECT_EQ(run(cmd::ID_EDIT_SCENE_ON_OUTPUT), 0x4192);
        EXPECT_EQ(run(cmd::ID_RENDER_SCENE_TO_OUTPUT), 0x4192);
        EXPECT_TRUE(view.IsLive()) << "a refused command keeps LIVE mode";
    }

    if (!Fb(1).GetCanvasSceneManager()->GetCurrentItem())
        Fb(1).AddSceneToPlayMap(true, 0, true);
    HeldCanvasView canvas;
    Fb(1).SetCanvasView(&canvas);
    ASSERT_TRUE(Fb(1).StartPlayThread());
    ASSERT_TRUE(WaitPumping([&] { return canvas.entered.load(); }, 20000));
    EXPECT_EQ(run(cmd::ID_EDIT_SCENE_ON_OUTPUT), 0x4192) << "while the canvas plays";
    EXPECT_TRUE(view.IsLive());
    canvas.held = false;
    ASSERT_TRUE(WaitPumping([&] { return !Fb(1).IsCanvasThreadBusy() && !Fb(1).IsCanvasPlayActive(); }, 20000));
    Fb(1).SetCanvasView(nullptr);
    EXPECT_EQ(run(cmd::ID_RENDER_SCENE_TO_OUTPUT), 0) << "after the playback";
    EXPECT_FALSE(view.IsLive());
}

// V 7 T brings the canvas view's frame forward before the view goes to the
// frame (or refuses the code).
TEST_F(RemoteCommandsTest, GoToFrameActivatesTheCanvasFrameFirst)
{
    if (!Fb(1).GetCanvasSceneManager()->GetCurrentItem())
        Fb(1).AddSceneToPlayMap(true, 0, true);
    ASSERT_NE(document->GetCurrentScene(), nullptr);
    NotingCanvasView view;
    ScopedService<ICanvasView> viewService(&view);
    EXPECT_EQ(Feed("V\\7\\T\\S\\0\\\\\r"), "*\r\n" + WithChecksum("*V\\7\\\\"));
    EXPECT_EQ(view.calls, (std::vector<std::string>{"activate", "frame"}));
    view.calls.clear();
    EXPECT_EQ(Feed("V\\7\\T\\S\\F\\\\\r"), "00004192\r\n");
    EXPECT_EQ(view.calls, std::vector<std::string>{"activate"}) << "a refused code leaves the frame alone";
}

// V 5 16 and V 7 B take the main frame's warning code as their answer; V 7 M
// is acknowledged whatever it answers.
TEST_F(RemoteCommandsTest, NumberRequestsAnswerTheMainFramesWarningCode)
{
    const std::string fiveReply = "*\r\n" + WithChecksum("*V\\5\\\\");
    const std::string sevenReply = "*\r\n" + WithChecksum("*V\\7\\\\");
    struct Case
    {
        const char* command;
        std::string reply;
    };
    const Case cases[] = {
        {"V\\5\\16\\3\\\\\r", fiveReply},   {"V\\5\\16\\-2\\\\\r", fiveReply},
        {"V\\5\\16\\4\\\\\r", "000041c5\r\n"}, {"V\\7\\B\\0\\\\\r", sevenReply},
        {"V\\7\\B\\9\\\\\r", "000041c5\r\n"}, {"V\\7\\M\\1\\\\\r", sevenReply},
        {"V\\7\\M\\2\\\\\r", sevenReply},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(Feed(c.command), c.reply);
    }
    // The answers for wParam 1, as the main frame gives them.
    EXPECT_EQ(Send(msg::UWM_REMOTE_NUMBER_REQUEST, 1, 1), 0);
    EXPECT_EQ(Send(msg::UWM_REMOTE_NUMBER_REQUEST, 1, 2), 0x4191);
    EXPECT_EQ(Send(msg::UWM_REMOTE_NUMBER_REQUEST, 2, 0), 0x4191);
}

// V 7 T S moves the canvas to the frame the current scene finds for the
// code; other kinds and codes without a frame are refused and leave it.
TEST_F(RemoteCommandsTest, GoToFrameMovesTheCanvasToTheScenesFrame)
{
    CWindow2D::RegisterKinds();
    if (!document->GetCurrentScene()) {
        EXPECT_EQ(Feed("V\\7\\T\\S\\7\\\\\r"), "00004192\r\n") << "without a scene";
    }
    if (!Fb(1).GetCanvasSceneManager()->GetCurrentItem())
        Fb(1).AddSceneToPlayMap(true, 0, true);
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    AddTextWindow(*scene, "Title", "Title");
    CNode* node = scene->GetNextNode(nullptr);
    ASSERT_NE(node, nullptr);
    node->SetStartFrame(10, false);
    node->SetEndFrame(120, false, false);
    Fb(1).SetCurrentFrame(50);
    const std::string acknowledged = "*\r\n" + WithChecksum("*V\\7\\\\");
    struct Case
    {
        const char* what;
        const char* command;
        std::string reply;
        int32_t frame;
    };
    const Case cases[] = {
        {"an event past the last goes to the end", "V\\7\\T\\S\\7\\\\\r", acknowledged, 120},
        {"B goes to the first start", "V\\7\\T\\S\\B\\\\\r", acknowledged, 10},
        {"N without events goes to the end", "V\\7\\T\\S\\N\\\\\r", acknowledged, 120},
        {"F has no frame", "V\\7\\T\\S\\F\\\\\r", "00004192\r\n", 120},
        {"R has no frame", "V\\7\\T\\S\\R\\\\\r", "00004192\r\n", 120},
        {"a code below E", "V\\7\\T\\S\\-7\\\\\r", "00004192\r\n", 120},
        {"kind F", "V\\7\\T\\F\\5\\\\\r", "00004192\r\n", 120},
        {"kind K", "V\\7\\T\\K\\5\\\\\r", "00004192\r\n", 120},
        {"0 goes to the first start", "V\\7\\T\\S\\0\\\\\r", acknowledged, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Feed(c.command), c.reply);
        EXPECT_EQ(Fb(1).GetCurrentFrame(), c.frame);
    }
}

// The recall keypad's load steps: no message is loaded beside the canvas,
// so its loaded query answers 0 and the keypad takes no other load step;
// the save or load letter of V 5 17 answers 0 too.
TEST_F(RemoteCommandsTest, KeypadLoadQueriesAnswerThatNothingIsLoaded)
{
    for (uint32_t message : {msg::UWM_KEYPAD_LOADED, msg::UWM_KEYPAD_LOAD_RESULT, msg::UWM_KEYPAD_UNLOAD,
                             msg::UWM_KEYPAD_READY, msg::UWM_KEYPAD_CLEAR, msg::UWM_SAVE_LOAD_LETTER}) {
        SCOPED_TRACE(message - WM_USER);
        LogCapture log;
        EXPECT_EQ(Send(message, 0, 'S'), 0);
        EXPECT_EQ(log.Count("Main", "is not handled"), 0u);
    }
    EXPECT_EQ(Feed("V\\5\\17\\L\\\\\r"), "*\r\n");
}

// The recall keypad's read keys read the number keyed in: F from it
// downward, G from it upward (the first message that exists); the keypad
// then shows the number the main frame read.
TEST_F(RemoteCommandsTest, KeypadReadKeysReadTheNumberKeyedIn)
{
    SaveNumberedMessage(42);
    SaveNumberedMessage(45);
    document->SetMessageNumber(7);
    NotedConnection display;
    CRecallKeypad keypad(processor, display);
    const auto press = [&](const char* keys) {
        for (const char* key = keys; *key; ++key) {
            std::atomic<bool> done{false};
            std::thread keypadThread([&] {
                keypad.OnKey(*key);
                done = true;
            });
            EXPECT_TRUE(WaitPumping([&] { return done.load(); }, 20000));
            keypadThread.join();
        }
    };
    ProcessorRemoteControl remote(messageFolder, processor, connection);
    ScopedService<IRemoteControl> remoteService(&remote);
    press("42F");
    EXPECT_EQ(CanvasFile(Fb(1)), QStringLiteral("00000042.orv"));
    press("43G");
    EXPECT_EQ(CanvasFile(Fb(1)), QStringLiteral("00000045.orv"));
    // The keypad shows the message read, ready for the next key.
    EXPECT_EQ(keypad.Number(), 45);
    EXPECT_EQ(keypad.FirstLine(), "FB:1    MSG:45      ");
    EXPECT_EQ(remote.loaded, (std::vector<int32_t>{42, 45}));
}

} // namespace
} // namespace orvia::test
