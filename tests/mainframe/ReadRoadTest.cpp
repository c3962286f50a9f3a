// The read road as other threads and the operator reach it: remote read
// requests, frame-buffer reads, reads by number and path, read-next and
// read-previous, every failure text with its error window and event 5.

#include "mainframe/MainFrameTestSupport.h"

#include "document/ports/InputState.h"
#include "document/ports/MacroEngine.h"
#include "document/ports/MessageNumberBar.h"
#include "mainframe/MessageFileKind.h"
#include "mainframe/ReadRequest.h"
#include "mainframe/ports/MessageKindReader.h"
#include "mainframe/ports/MainFramePlugins.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/prompt/PromptPresenter.h"
#include "platform/prompt/PromptService.h"
#include "platform/threads/ThreadEvent.h"
#include "scene/graph/SceneGraph.h"
#include "support/FifoRescue.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QFile>

#include <sys/stat.h>

#include <string>

namespace orvia::test {
namespace {

using ReadRoadTest = MainFrameTest;

std::unique_ptr<CReadRequest> Request(const std::string& path, int32_t frameBuffer,
                                      std::shared_ptr<ThreadEvent> done = nullptr)
{
    auto request = std::make_unique<CReadRequest>(path, frameBuffer);
    request->completion = std::move(done);
    return request;
}

std::string Le32(uint32_t word)
{
    return std::string{static_cast<char>(word & 0xFF), static_cast<char>(word >> 8 & 0xFF),
                       static_cast<char>(word >> 16 & 0xFF), static_cast<char>(word >> 24 & 0xFF)};
}

TEST_F(ReadRoadTest, RemoteReadOfANumberReadsItsFileIntoTheFrameBufferAndTakesItToAir)
{
    SaveNumberedMessage(42);
    Fb(1).GetCanvasSceneManager()->DeleteItems(false, nullptr);
    auto done = std::make_shared<ThreadEvent>();
    EXPECT_EQ(Send(msg::UWM_REMOTE_READ, 0, 0, Request("42", 1, done)), 1);
    EXPECT_TRUE(done->IsSet());
    EXPECT_EQ(OutputFile(Fb(1)), QStringLiteral("00000042.orv"));
    EXPECT_EQ(document->GetMessageNumber(), 43);
    ASSERT_FALSE(events.events.empty());
    EXPECT_EQ(events.events.front(), std::make_pair(CMainFrame::kEventRead, 1));
    EXPECT_TRUE(window.errors.empty());
}

TEST_F(ReadRoadTest, RemoteReadWithAutomaticPlayOnDoesNotTransferAndKeepsThePreference)
{
    SaveNumberedMessage(7);
    Fb(1).GetCanvasSceneManager()->DeleteItems(false, nullptr);
    frame->Preferences().Set(PrefInt::AutoPlayOnRead, 1);
    auto done = std::make_shared<ThreadEvent>();
    // A request with a completion event never starts the automatic play, and no transfer follows the read.
    EXPECT_EQ(Send(msg::UWM_REMOTE_READ, 0, 0, Request("7", -1, done)), 1);
    EXPECT_TRUE(done->IsSet());
    EXPECT_EQ(CanvasFile(Fb(1)), QStringLiteral("00000007.orv"));
    EXPECT_TRUE(OutputFile(Fb(1)).isEmpty());
    EXPECT_EQ(frame->Preferences().Get(PrefInt::AutoPlayOnRead), 1);
}

TEST_F(ReadRoadTest, CompletionEventIsSignalledOnEveryRefusal)
{
    auto noPath = std::make_shared<ThreadEvent>();
    auto request = Request("", 1, noPath);
    request->path.reset();
    EXPECT_EQ(Send(msg::UWM_REMOTE_READ, 0, 0, std::move(request)), 0);
    EXPECT_TRUE(noPath->IsSet());

    window.modal = true;
    auto modal = std::make_shared<ThreadEvent>();
    EXPECT_EQ(Send(msg::UWM_REMOTE_READ, 0, 0, Request("1", 1, modal)), 0);
    EXPECT_TRUE(modal->IsSet());
    window.modal = false;

    auto missing = std::make_shared<ThreadEvent>();
    EXPECT_EQ(Send(msg::UWM_REMOTE_READ, 0, 0, Request("77", 1, missing)), 0);
    EXPECT_TRUE(missing->IsSet());
}

TEST_F(ReadRoadTest, MissingMessageIsReportedWithEventFiveAndChangesNothing)
{
    SaveNumberedMessage(3);
    ASSERT_EQ(frame->OnReadMessageNumber(3), 1);
    const int32_t numberBefore = document->GetMessageNumber();
    events.events.clear();
    EXPECT_EQ(Send(msg::UWM_REMOTE_READ, 0, 0, Request("77", 1)), 0);
    const QString text = QStringLiteral("Message %1 does not exist").arg(MessageFile(77));
    ASSERT_EQ(window.errors.size(), 1u);
    EXPECT_EQ(window.errors[0], text);
    ASSERT_FALSE(window.status.empty());
    EXPECT_EQ(window.status.back(), text);
    ASSERT_EQ(events.events.size(), 1u);
    EXPECT_EQ(events.events[0], std::make_pair(CMainFrame::kEventOpenFailed, 1));
    EXPECT_EQ(document->GetMessageNumber(), numberBefore);
    EXPECT_EQ(CanvasFile(Fb(1)), QStringLiteral("00000003.orv"));
}

struct KindCase
{
    const char* name;
    std::string bytes;
    const char* text; // %1: the full path
};

TEST_F(ReadRoadTest, EveryBadFileGetsItsTextAndLeavesTheCanvas)
{
    SaveNumberedMessage(5);
    ASSERT_EQ(frame->OnReadMessageNumber(5), 1);
    const KindCase cases[] = {
        {"short.orv", "ab", "Message %1 does not read correctly"},
        {"video.orv", Le32(0x05250001u), "Video I/O files are not supported in this version of Orvia"},
        {"multi.orv", Le32(0x12340001u), "MultiFX files are not supported in this version of Orvia"},
        {"fx.orv", Le32(0x42000000u), "ZarnLE Fx files are not supported in this version of Orvia."},
        {"odd.orv", Le32(0x77770001u), "Message %1 - Unknown file type"},
        {"clock.orv", Le32(0x12000001u), "Message %1 does not read correctly"},
        {"plugin.orv", Le32(0x030A0001u), "Cannot read message %1.  Invalid file format."},
        {"squeeze.orv", Le32(0x43000000u), "ZarnLE Squeezeback file %1 does not read correctly"},
        {"data.orv", Le32(0xC2020000u), "Template data message %1 does not read correctly"},
        {"list.orv", Le32(0x029A0001u) + "not a list", "Cannot read message %1."},
        {"popon.orv", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1pop-on", 14), "Message %1 does not read correctly"},
    };
    for (const KindCase& c : cases) {
        const QString path = WriteMessageBytes(QString::fromLatin1(c.name), c.bytes);
        window.errors.clear();
        events.events.clear();
        EXPECT_EQ(frame->OnReadMessagePath(-1, path), 0) << c.name;
        ASSERT_EQ(window.errors.size(), 1u) << c.name;
        EXPECT_EQ(window.errors[0], QString::fromLatin1(c.text).arg(path)) << c.name;
        ASSERT_EQ(events.events.size(), 1u) << c.name;
        EXPECT_EQ(events.events[0].first, CMainFrame::kEventOpenFailed);
        EXPECT_EQ(CanvasFile(Fb(1)), QStringLiteral("00000005.orv")) << c.name;
    }
}

// A remote read whose message file is a FIFO or a folder is refused at once
// as a message that does not read, and the canvas keeps what it had. The
// FIFO was opened waiting for a writer, which held the user-interface
// thread, and so the whole program, until one came (and then read it as an
// empty message).
TEST_F(ReadRoadTest, ARemoteReadOfAFifoOrAFolderIsRefusedAtOnce)
{
    SaveNumberedMessage(5);
    ASSERT_EQ(frame->OnReadMessageNumber(5), 1);
    const QString fifo = MessageFile(88);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_EQ(::mkdir(QFile::encodeName(MessageFile(89)).constData(), 0700), 0);
    FifoRescue rescue(QFile::encodeName(fifo).toStdString());
    for (const int32_t number : {88, 89}) {
        SCOPED_TRACE(number);
        window.errors.clear();
        events.events.clear();
        auto done = std::make_shared<ThreadEvent>();
        EXPECT_EQ(Send(msg::UWM_REMOTE_READ, 0, 0, Request(std::to_string(number), 1, done)), 0);
        EXPECT_TRUE(done->IsSet());
        ASSERT_EQ(window.errors.size(), 1u);
        EXPECT_EQ(window.errors[0], QStringLiteral("Message %1 does not read correctly").arg(MessageFile(number)));
        ASSERT_EQ(events.events.size(), 1u);
        EXPECT_EQ(events.events[0], std::make_pair(CMainFrame::kEventOpenFailed, 1));
        EXPECT_EQ(CanvasFile(Fb(1)), QStringLiteral("00000005.orv"));
    }
}

TEST_F(ReadRoadTest, AnEmptyMessageFileReadsAsAnEmptyCanvas)
{
    SaveNumberedMessage(5);
    ASSERT_EQ(frame->OnReadMessageNumber(5), 1);
    ASSERT_NE(document->GetCurrentScene(), nullptr);
    const QString path = WriteMessageBytes(QStringLiteral("00000006.orv"), std::string());
    window.errors.clear();
    EXPECT_EQ(frame->OnReadMessagePath(-1, path), 1);
    EXPECT_TRUE(window.errors.empty());
    EXPECT_EQ(CanvasFile(Fb(1)), QStringLiteral("00000006.orv"));
    EXPECT_EQ(document->GetCurrentScene()->GetNextNode(nullptr), nullptr);
}

TEST_F(ReadRoadTest, ACorruptMessageNeverTakesDownWhatIsOnAir)
{
    SaveNumberedMessage(8);
    Fb(1).GetCanvasSceneManager()->DeleteItems(false, nullptr);
    ASSERT_EQ(Send(msg::UWM_REMOTE_READ, 0, 0, Request("8", 1)), 1);
    ASSERT_EQ(OutputFile(Fb(1)), QStringLiteral("00000008.orv"));
    // Kind 0 (a format version word) followed by nonsense.
    WriteMessageBytes(QStringLiteral("00000009.orv"), Le32(17) + std::string(64, '\xFF'));
    EXPECT_EQ(Send(msg::UWM_REMOTE_READ, 0, 0, Request("9", 1)), 0);
    EXPECT_EQ(OutputFile(Fb(1)), QStringLiteral("00000008.orv"));
}

TEST_F(ReadRoadTest, WhollyNumericPathIsReadByNumberUnlessNamesAreOn)
{
    SaveNumberedMessage(12);
    CReadRequest byNumber("12", 1);
    EXPECT_EQ(frame->OnFrameBufferRead(&byNumber), 1);
    EXPECT_EQ(CanvasFile(Fb(1)), QStringLiteral("00000012.orv"));

    frame->Preferences().Set(PrefInt::UseAlphanumericMessages, 1);
    CReadRequest byName("12", 1);
    EXPECT_EQ(frame->OnFrameBufferRead(&byName), 0);
    ASSERT_FALSE(window.errors.empty());
    EXPECT_EQ(window.errors.back(), QStringLiteral("Message %1/12.orv does not exist").arg(messageFolder));
}

TEST_F(ReadRoadTest, ReadNextSkipsAGapAndReportsAnEmptyRange)
{
    SaveNumberedMessage(100);
    SaveNumberedMessage(105);
    document->SetMessageNumber(101);
    frame->OnCommand(cmd::ID_READ_NEXT);
    EXPECT_EQ(CanvasFile(Fb(1)), QStringLiteral("00000105.orv"));
    EXPECT_EQ(document->GetMessageNumber(), 106);
    EXPECT_TRUE(window.errors.empty());

    frame->Preferences().Set(PrefInt::ReadNextRange, 3);
    document->SetMessageNumber(101);
    EXPECT_EQ(frame->ReadNextMessage(0, std::nullopt), 0);
    ASSERT_EQ(window.errors.size(), 1u);
    EXPECT_EQ(window.errors[0], QStringLiteral("No messages found within range of 101"));
    EXPECT_EQ(document->GetMessageNumber(), 103);
    // The missing numbers on the way are no error of their own.
    EXPECT_TRUE(events.events.empty() || events.events.back().first != CMainFrame::kEventOpenFailed);
}

TEST_F(ReadRoadTest, ReadPreviousSearchesDownward)
{
    SaveNumberedMessage(20);
    document->SetMessageNumber(23);
    frame->OnCommand(cmd::ID_READ_PREVIOUS);
    EXPECT_EQ(CanvasFile(Fb(1)), QStringLiteral("00000020.orv"));
    EXPECT_EQ(document->GetMessageNumber(), 19);
}

TEST_F(ReadRoadTest, MessageNumbersWrapAtBothEnds)
{
    SaveNumberedMessage(99999999);
    SaveNumberedMessage(0);
    EXPECT_EQ(Send(msg::UWM_REMOTE_READ_NEXT, 99999999, 1), 1);
    EXPECT_EQ(document->GetMessageNumber(), 0);
    document->SetMessageNumber(0);
    frame->OnCommand(cmd::ID_READ_PREVIOUS);
    EXPECT_EQ(CanvasFile(Fb(1)), QStringLiteral("00000000.orv"));
    EXPECT_EQ(document->GetMessageNumber(), 99999999);
}

TEST_F(ReadRoadTest, ReadsRecordTheirScriptLines)
{
    SaveNumberedMessage(30);
    // The operator types the number into the bar: the first read of it
    // records the number; the keypad Enter key reads the document's number.
    document->OnMessageNumberTyped(QStringLiteral("30"));
    EXPECT_EQ(frame->OnReadMessage(0, std::nullopt), 1);
    const QString path = SaveNumberedMessage(31);
    EXPECT_EQ(frame->OnReadMessagePath(31, path), 1);
    // The number the read advanced to was not typed: its read records no number.
    SaveNumberedMessage(32);
    ASSERT_EQ(document->GetMessageNumber(), 32);
    EXPECT_EQ(frame->OnReadMessage(0, std::nullopt), 1);
    EXPECT_EQ(macros.lines, (std::vector<QString>{QStringLiteral("Orvia.Message 30\r\n"), QStringLiteral("Orvia.Read\r\n"),
                                                  QStringLiteral("Orvia.Open \"%1\"\r\n").arg(path),
                                                  QStringLiteral("Orvia.Read\r\n")}));
    EXPECT_FALSE(document->WasMessageNumberTyped());
}

// A number typed and then read by path: the path's line is recorded and the
// typed number no longer goes into a later read's script.
TEST_F(ReadRoadTest, AnOpenByPathClearsTheTypedNumber)
{
    const QString path = SaveNumberedMessage(12);
    SaveNumberedMessage(13);
    document->OnMessageNumberTyped(QStringLiteral("12"));
    EXPECT_EQ(frame->OnReadMessagePath(12, path), 1);
    EXPECT_FALSE(document->WasMessageNumberTyped());
    ASSERT_EQ(document->GetMessageNumber(), 13);
    EXPECT_EQ(frame->OnReadMessage(0, std::nullopt), 1);
    EXPECT_EQ(macros.lines, (std::vector<QString>{QStringLiteral("Orvia.Open \"%1\"\r\n").arg(path),
                                                  QStringLiteral("Orvia.Read\r\n")}));
}

TEST_F(ReadRoadTest, ReadLogsItsStartAndOutcome)
{
    LogCapture log;
    SaveNumberedMessage(44);
    ASSERT_EQ(Send(msg::UWM_REMOTE_READ, 0, 0, Request("44", 1)), 1);
    const std::string path = MessageFile(44).toStdString();
    EXPECT_EQ(log.Count("Automation", "FB1 Read: " + path), 1u);
    EXPECT_EQ(log.Count("Main", "Opening \"" + path + "\", file type 0x0"), 1u);
    EXPECT_EQ(log.Count("Main", "Orvia Message " + path + " Loaded"), 1u);
    EXPECT_EQ(log.Count("Automation", "FB1 Transfer Completed"), 1u);
    // The post-read update refreshes the data-link fields, then the
    // after-read hook hands the scene's images to the metadata library
    // (app.ImageMetadataRead): nothing waits for a subsystem any more.
    EXPECT_EQ(log.Count("Automation", "DBLink complete ("), 1u);
    EXPECT_EQ(log.Count("Main", "After-read scene hook is not built yet"), 0u);
}

// Shift held down while a read starts.
class ShiftHeld : public IInputState
{
public:
    bool ControlDown() const override { return false; }
    bool ShiftDown() const override { return true; }
    bool PrimaryButtonDown() const override { return false; }
    bool ArrowKeyDown() const override { return false; }
};

// Holding Shift while a read starts appends the message to the canvas's
// scene tree (a new play item beside the one there) and records the
// appending read's line.
TEST_F(ReadRoadTest, HoldingShiftAppendsTheMessageToTheSceneTree)
{
    SaveNumberedMessage(30);
    CSceneManager* canvas = Fb(1).GetCanvasSceneManager();
    document->SetMessageNumber(30);
    ASSERT_EQ(frame->OnReadMessage(0, std::nullopt), 1);
    const int32_t items = canvas->GetPlayMapSize();
    macros.lines.clear();

    ShiftHeld shift;
    ScopedService<IInputState> input(&shift);
    LogCapture log;
    document->OnMessageNumberTyped(QStringLiteral("30"));
    ASSERT_EQ(frame->OnReadMessage(0, std::nullopt), 1);
    EXPECT_EQ(canvas->GetPlayMapSize(), items + 1);
    EXPECT_EQ(log.Count("Main", "APPENDING to scene tree"), 1u);
    ASSERT_EQ(macros.lines.size(), 2u);
    EXPECT_EQ(macros.lines[1], QStringLiteral("Orvia.Read ,true\r\n"));
}

// The message-number bar of naming mode: it names one file and notes its steps.
class NamingBar : public IMessageNumberBar
{
public:
    void SetText(const QString&) override {}
    QString GetMessagePath() const override { return path; }
    bool NextFile(int32_t step) override
    {
        steps.push_back(step);
        return true;
    }
    // A step back is noted as a negative step.
    bool PreviousFile(int32_t count) override
    {
        steps.push_back(-count);
        return true;
    }
    QString path;
    std::vector<int32_t> steps;
};

// With messages named rather than numbered, a read of the current message
// reads the file the bar names; the description follows it and the bar
// steps on (forward after a read or a read-next, back after a read-previous).
TEST_F(ReadRoadTest, NamedMessagesAreReadFromTheFileTheBarNames)
{
    const QString numbered = SaveNumberedMessage(3);
    NamingBar bar;
    bar.path = messageFolder + QStringLiteral("/evening.orv");
    ASSERT_TRUE(QFile::copy(numbered, bar.path));
    ScopedService<IMessageNumberBar> barService(&bar);
    frame->Preferences().Set(PrefInt::UseAlphanumericMessages, 1);
    document->SetMessageNumber(3);

    EXPECT_EQ(frame->OnReadMessage(0, std::nullopt), 1);
    EXPECT_EQ(CanvasFile(Fb(1)), QStringLiteral("evening.orv"));
    EXPECT_EQ(document->GetMessageDescription(), QStringLiteral("evening"));
    frame->OnCommand(cmd::ID_READ_PREVIOUS);
    EXPECT_EQ(bar.steps, (std::vector<int32_t>{1, -1}));
    // The numbered cursor is not the read's in naming mode.
    EXPECT_EQ(document->GetMessageNumber(), 3);
}

// A canvas an automation client gave as message data ends as a read with
// no number: in naming mode the GUID describes the message and the bar
// stays where it is; the numbered cursor stays whatever the increment says.
TEST_F(ReadRoadTest, AMessageDataReadEndsAsAReadWithoutANumber)
{
    const QString guid = QStringLiteral("{5EC0ND}");
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named" : "numbered");
        NamingBar bar;
        bar.path = messageFolder + QStringLiteral("/evening.orv");
        ScopedService<IMessageNumberBar> barService(&bar);
        frame->Preferences().Set(PrefInt::UseAlphanumericMessages, named ? 1 : 0);
        frame->Preferences().Set(PrefInt::AutoIncrementOnSave, 1);
        document->SetMessageNumber(12);
        document->SetMessageDescription(QStringLiteral("before"));
        frame->FinishMessageDataRead(guid);
        EXPECT_EQ(document->GetMessageNumber(), 12);
        EXPECT_TRUE(bar.steps.empty());
        EXPECT_EQ(document->GetMessageDescription(), named ? guid : QStringLiteral("before"));
    }
}

// The readers of the other kinds answer as told; the macro engine is told
// to stop when the operator cancels.
class AnsweringKindReader : public IMessageKindReader
{
public:
    int32_t ReadFile(int32_t kind, const QString&) override
    {
        kinds.push_back(kind);
        return result;
    }
    int32_t result = 0;
    std::vector<int32_t> kinds;
};

class StoppableMacroEngine : public IMacroEngine
{
public:
    int32_t ExecuteMacroStatement(const QString&) override { return 0; }
    QString GetMacroErrorText() const override { return QStringLiteral("Expected end of statement"); }
    bool HasMacro(const QString&) const override { return false; }
    void StopExecutingMacro() override { ++stops; }
    bool IsMacroExecuting() const override { return false; }
    int stops = 0;
};

class AnsweringPrompts : public PromptPresenter
{
public:
    int32_t Present(const PromptRecord& prompt) override
    {
        texts.push_back(prompt.text);
        return answer;
    }
    void Dismiss(uint64_t, int32_t) override {}
    int32_t answer = IDOK;
    std::vector<QString> texts;
};

// A macro file is run by the macro engine's loader whatever its name: a
// success says so on the status bar; while another macro executes the
// operator chooses whether it goes on; any other failure names the file and
// the engine's error. None of them changes the canvas or opens the read's
// error window.
TEST_F(ReadRoadTest, MacroFilesAnswerAsTheEngineDoes)
{
    SaveNumberedMessage(5);
    ASSERT_EQ(frame->OnReadMessageNumber(5), 1);
    AnsweringKindReader reader;
    ScopedService<IMessageKindReader> readerService(&reader);
    StoppableMacroEngine engine;
    ScopedService<IMacroEngine> engineService(&engine);
    auto prompts = std::make_shared<AnsweringPrompts>();
    PromptService& service = orvia::ServiceOrDefault<PromptService>();
    const bool wasSuppressed = service.IsSuppressed();
    const bool wasHeadless = service.IsHeadless();
    service.SetSuppressed(false);
    service.SetHeadless(false);
    service.SetPresenter(prompts);
    const QString path = WriteMessageBytes(QStringLiteral("macros.orv"), "'Macro text");

    struct Case
    {
        const char* what;
        int32_t result;
        int32_t answer;
        int32_t read;
        int stops;
        const char* prompt;
    };
    const Case cases[] = {
        {"loaded", 0, IDOK, 1, 0, nullptr},
        {"loaded, aborted at its end", static_cast<int32_t>(0xA001F104u), IDOK, 1, 0, nullptr},
        {"another executes, go on", IMacroEngine::kMacroExecuting, IDOK, 0, 0,
         "Cannot read a macro while another is executing.\n\nContinue macro execution?"},
        {"another executes, cancel", IMacroEngine::kMacroExecuting, IDCANCEL, 0, 1,
         "Cannot read a macro while another is executing.\n\nContinue macro execution?"},
        {"a failure", static_cast<int32_t>(0xA001F200u), IDOK, 0, 1,
         "Macro error 0xa001f200\nFile: %1\nExpected end of statement"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reader.result = c.result;
        prompts->answer = c.answer;
        prompts->texts.clear();
        window.coloured.clear();
        EXPECT_EQ(frame->OnReadMessagePath(-1, path), c.read);
        EXPECT_EQ(engine.stops, c.stops);
        if (c.prompt) {
            ASSERT_EQ(prompts->texts.size(), 1u);
            EXPECT_EQ(prompts->texts[0], QString::fromLatin1(c.prompt).arg(path));
        } else {
            EXPECT_TRUE(prompts->texts.empty());
            ASSERT_EQ(window.coloured.size(), 1u);
            EXPECT_EQ(window.coloured[0].first, QStringLiteral("Read and loaded macros from  file"));
        }
        EXPECT_TRUE(window.errors.empty());
        EXPECT_EQ(CanvasFile(Fb(1)), QStringLiteral("00000005.orv"));
    }
    EXPECT_EQ(reader.kinds, std::vector<int32_t>(5, filekind::kMacro));
    service.SetPresenter(nullptr);
    service.SetSuppressed(wasSuppressed);
    service.SetHeadless(wasHeadless);
}

// The plug-in that owns a message, as the read hands it on.
class ReadingPlugins : public IMainFramePlugins
{
public:
    HRESULT FireDBLink(int32_t, int32_t) override { return E_FAIL; }
    int32_t ReadPluginMessage(const QString& progId, const QString& path) override
    {
        reads.emplace_back(progId, path);
        return result;
    }
    void FireVLAdpInsert(const InsertRecord&) override {}
    int32_t result = kMessageRead;
    std::vector<std::pair<QString, QString>> reads;
};

// A plug-in message names its owner's ProgID after the kind; the owner
// reads the file. Its answers become the read's, and a header without a
// ProgID never reaches a plug-in.
TEST_F(ReadRoadTest, PluginMessagesAreReadByThePluginTheyName)
{
    SaveNumberedMessage(5);
    ASSERT_EQ(frame->OnReadMessageNumber(5), 1);
    const std::string header = Le32(0x030A0001u);
    const QString owned = WriteMessageBytes(QStringLiteral("owned.orv"), header + "\x0BOrvia.TestA" + "plug-in data");
    const QString unnamed = WriteMessageBytes(QStringLiteral("unnamed.orv"), header + std::string(1, '\0'));
    {
        window.errors.clear();
        EXPECT_EQ(frame->OnReadMessagePath(-1, owned), 0) << "no plug-in host";
        ASSERT_EQ(window.errors.size(), 1u);
        EXPECT_EQ(window.errors[0], QStringLiteral("Cannot read message %1.  Plugin not registered.").arg(owned));
    }
    ReadingPlugins plugins;
    ScopedService<IMainFramePlugins> service(&plugins);
    const struct
    {
        int32_t answer;
        int32_t read;
        const char* error;
    } cases[] = {
        {IMainFramePlugins::kMessageRead, 1, nullptr},
        {IMainFramePlugins::kMessageNotRead, 0, "Cannot read message %1.  Invalid file format."},
        {IMainFramePlugins::kNoPluginForMessage, 0, "Cannot read message %1.  Plugin not registered."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        plugins.result = c.answer;
        plugins.reads.clear();
        window.errors.clear();
        EXPECT_EQ(frame->OnReadMessagePath(-1, owned), c.read);
        ASSERT_EQ(plugins.reads.size(), 1u);
        EXPECT_EQ(plugins.reads[0].first, QStringLiteral("Orvia.TestA"));
        EXPECT_EQ(plugins.reads[0].second, owned);
        if (c.error) {
            ASSERT_EQ(window.errors.size(), 1u);
            EXPECT_EQ(window.errors[0], QString::fromLatin1(c.error).arg(owned));
        } else {
            EXPECT_TRUE(window.errors.empty());
        }
    }
    plugins.reads.clear();
    window.errors.clear();
    EXPECT_EQ(frame->OnReadMessagePath(-1, unnamed), 0);
    EXPECT_TRUE(plugins.reads.empty());
    ASSERT_EQ(window.errors.size(), 1u);
    EXPECT_EQ(window.errors[0], QStringLiteral("Cannot read message %1.  Invalid file format.").arg(unnamed));
}

// Whether a read appends and whether a named read advances the bar: a
// plain read replaces the canvas message and advances; a canvas scene
// manager in its add-scene mode (on a buffer with an overlay) makes the read
// append without advancing; a playlist's shift-read decides appending once,
// and under automation it never advances.
TEST_F(ReadRoadTest, AddSceneModeAndPlaylistReadsDecideAppendingAndAdvancing)
{
    const QString numbered = SaveNumberedMessage(3);
    NamingBar bar;
    bar.path = messageFolder + QStringLiteral("/evening.orv");
    ASSERT_TRUE(QFile::copy(numbered, bar.path));
    ScopedService<IMessageNumberBar> barService(&bar);
    frame->Preferences().Set(PrefInt::UseAlphanumericMessages, 1);
    frame->Preferences().Set(PrefInt::AutoIncrementOnSave, 1);
    CSceneManager* canvas = Fb(1).GetCanvasSceneManager();
    ASSERT_EQ(frame->OnReadMessage(0, std::nullopt), 1);
    struct Case
    {
        const char* what;
        bool addSceneMode;
        bool playlistRead;
        bool playlistAppends;
        bool automated;
        int32_t added;
        std::vector<int32_t> steps;
    };
    const Case cases[] = {
        {"a plain read", false, false, false, false, 0, {1}},
        {"add-scene mode", true, false, false, false, 1, {}},
        {"a playlist's read", false, true, false, false, 0, {1}},
        {"a playlist's shift-read", false, true, true, false, 1, {1}},
        {"a playlist's read under automation", false, true, false, true, 0, {}},
        {"a playlist's read wins over add-scene mode", true, true, false, false, 0, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bar.steps.clear();
        canvas->SetAddSceneMode(c.addSceneMode);
        frame->SetAutomated(c.automated);
        if (c.playlistRead)
            frame->RequestAppendRead(c.playlistAppends);
        const int32_t items = canvas->GetPlayMapSize();
        ASSERT_EQ(frame->OnReadMessage(0, std::nullopt), 1);
        EXPECT_EQ(canvas->GetPlayMapSize(), items + c.added);
        EXPECT_EQ(bar.steps, c.steps);
    }
    canvas->SetAddSceneMode(false);
    frame->SetAutomated(false);
}

// The frame buffer keeps the kind of the message last read into it; a read
// that fails leaves it.
TEST_F(ReadRoadTest, TheFrameBufferKeepsTheKindItLastRead)
{
    AnsweringKindReader reader;
    ScopedService<IMessageKindReader> readerService(&reader);
    const QString macros = WriteMessageBytes(QStringLiteral("macros.orv"), "'Macro text");
    ASSERT_EQ(frame->OnReadMessagePath(-1, macros), 1);
    EXPECT_EQ(Fb(1).GetLastReadKind(), static_cast<uint32_t>(filekind::kMacro));
    EXPECT_EQ(frame->OnReadMessageNumber(77), 0) << "no such message";
    EXPECT_EQ(Fb(1).GetLastReadKind(), static_cast<uint32_t>(filekind::kMacro));
    SaveNumberedMessage(8);
    ASSERT_EQ(frame->OnReadMessageNumber(8), 1);
    EXPECT_EQ(Fb(1).GetLastReadKind(), static_cast<uint32_t>(filekind::kCanvas));
}

// The effect chosen on the read-effects bar: its file in the "EFFECTS"
// folder is read at once and again with every canvas read; an empty choice
// reads none. The effects file holds default cut effects, so each reading
// shows in the settings it restores.
TEST_F(ReadRoadTest, TheChosenReadEffectGoesWithEveryRead)
{
    CRegistryStore& settings = orvia::ServiceOrDefault<CRegistryStore>();
    const QString key = QStringLiteral("CutEffects");
    const QString in = QStringLiteral("EFFECT IN");
    const QString folder = frame->GetAssetDirectory(QStringLiteral("EFFECTS"));
    const QString file = folder + QStringLiteral("/Lower Third.efx");
    settings.SetString(key, in, QStringLiteral("Dissolve"));
    ASSERT_TRUE(document->SaveDefaultEffects(file));
    const auto effectIn = [&] { return settings.GetValue(key, in).value_or(CRegistryStore::Value()).text; };
    SaveNumberedMessage(90);

    settings.SetString(key, in, QStringLiteral("None"));
    frame->SelectEffect(QStringLiteral("Lower Third"));
    EXPECT_EQ(frame->GetReadEffectsPath(), file);
    EXPECT_EQ(effectIn(), QStringLiteral("Dissolve")) << "read when chosen";
    settings.SetString(key, in, QStringLiteral("None"));
    ASSERT_EQ(frame->OnReadMessageNumber(90), 1);
    EXPECT_EQ(effectIn(), QStringLiteral("Dissolve")) << "read again with the message";

    frame->SelectEffect(QStringLiteral("  "));
    EXPECT_TRUE(frame->GetReadEffectsPath().isEmpty());
    settings.SetString(key, in, QStringLiteral("None"));
    ASSERT_EQ(frame->OnReadMessageNumber(90), 1);
    EXPECT_EQ(effectIn(), QStringLiteral("None"));
    QFile::remove(file);
}

} // namespace
} // namespace orvia::test
