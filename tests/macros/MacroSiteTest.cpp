// The script site and the macro entry points over the interpreter: the
// prelude's constants, errors with their line, a statement refused inside
// a running one, disabled macros, the executing log, Escape while a host
// call waits on a prompt, and the lines a recording receives.

#include "macros/MacroSupport.h"
#include "macros/site/ScriptPrelude.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptPresenter.h"
#include "platform/prompt/PromptService.h"
#include "support/LogCapture.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using orvia::macros::CMacroHost;
using orvia::test::CMacroTestRoot;
using orvia::test::CRecordingShotBox;
using orvia::test::MacroHostFixture;
namespace codes = orvia::macros;

TEST(ScriptPrelude, ConstantsInTableOrderWithoutTheEmptyName)
{
    const QString prelude = codes::BuildPreludeText();
    EXPECT_TRUE(prelude.startsWith(QStringLiteral("Public Const scCtrl = 1\r\nPublic Const scAlt = 2\r\n")));
    EXPECT_FALSE(prelude.contains(QStringLiteral("Public Const  =")));
    const struct
    {
        const char* line;
    } expected[] = {
        {"Public Const scCtrlAltShift = 7\r\nPublic Const kfXPos = 0\r\n"},
        {"Public Const kfPauseTimeout = 23\r\nPublic Const kfLinear = 0\r\n"},
        {"Public Const otPicture = 24\r\nPublic Const EraseTextActiveWindow = 0\r\n"},
        {"Public Const PlayWait = 1\r\nPublic Const Unknown = 0\r\n"},
        {"Public Const PictureObject = 42\r\nPublic Const ImageElement = 0\r\n"},
        {"Public Const Template3D = 12\r\nPublic Const BottomToTop = 0\r\n"},
        {"Public Const LeftToRight = 1\r\nPublic Const MTExact = 0\r\n"},
        {"Public Const MTContains = 3\r\nPublic Const eorvErrAbort = &HA001F104\r\n"
         "Public Const eorvErrFileNotFound = &HA001A104\r\nPublic Const eorvErrInvalidItem = &HA001F200\r\n"
         "Public Const eorvErrNotEnoughValues = &HA001F106\r\nPublic Const eorvErrInvalidArgument = &HA001F105\r\n"
         "Public Const eorvErrOutOfMemory = &HA0019101\r\n"
         "Function ActiveCanvas\r\nSet ActiveCanvas = Orvia.ActiveCanvas\r\nEnd Function\r\n"},
    };
    for (const auto& row : expected)
        EXPECT_TRUE(prelude.contains(QString::fromLatin1(row.line))) << row.line;
    EXPECT_TRUE(prelude.endsWith(QStringLiteral("End Function\r\n")));
}

TEST(ScriptSite, TheResetLoadsThePreludeAndAddsTheRootWithItsMembers)
{
    CMacroTestRoot root;
    MacroHostFixture fixture(root);
    ASSERT_EQ(fixture.resetResult, 0);
    EXPECT_EQ(fixture.host.ExecuteStatement(QStringLiteral("Orvia.Status CStr(scCtrlAltShift)")), 0)
        << fixture.host.ErrorText().toStdString();
    EXPECT_EQ(fixture.host.ExecuteStatement(QStringLiteral("Status CStr(eorvErrAbort)")), 0)
        << fixture.host.ErrorText().toStdString();
    EXPECT_EQ(root.statuses, QStringList({QStringLiteral("7"), QStringLiteral("-1610485500")}));
    // A second reset forgets the code added, not the root or the prelude.
    ASSERT_EQ(fixture.Site().AddCode(QStringLiteral("Sub Mark\r\nOrvia.Status \"marked\"\r\nEnd Sub\r\n")), 0);
    EXPECT_TRUE(fixture.host.HasMacro(QStringLiteral("mark")));
    ASSERT_EQ(fixture.Site().Reset(), 0);
    EXPECT_FALSE(fixture.host.HasMacro(QStringLiteral("Mark")));
    EXPECT_EQ(fixture.host.ExecuteStatement(QStringLiteral("Mark")), static_cast<int32_t>(0x800A000Du))
        << "a macro not added again fails with the engine's error";
    EXPECT_EQ(fixture.host.ExecuteStatement(QStringLiteral("Orvia.Status CStr(MTEnds)")), 0);
    EXPECT_EQ(root.statuses.last(), QStringLiteral("2"));
}

TEST(ScriptSite, AnErrorOnTheThirdLineEndsItsTextWithTheLine)
{
    CMacroTestRoot root;
    MacroHostFixture fixture(root);
    const int32_t result = fixture.host.ExecuteStatement(QStringLiteral("a = 1\r\nb = 2\r\nNoSuchMacro\r\nc = 3"));
    EXPECT_EQ(result, static_cast<int32_t>(0x800A000Du));
    EXPECT_TRUE(fixture.host.ErrorText().endsWith(QStringLiteral("\nat line: 3"))) << fixture.host.ErrorText().toStdString();
    EXPECT_TRUE(fixture.host.ErrorText().startsWith(QStringLiteral("Type mismatch: 'NoSuchMacro'")));
    EXPECT_EQ(fixture.host.ErrorLine(), 3);
    // The text stays until another error or a text stored in its place.
    EXPECT_EQ(fixture.host.ExecuteStatement(QStringLiteral("a = 2")), 0);
    EXPECT_EQ(fixture.host.ErrorLine(), 3);
    fixture.host.SetMacroErrorText(QStringLiteral("Unable to convert to integer"));
    EXPECT_EQ(fixture.host.GetMacroErrorText(), QStringLiteral("Unable to convert to integer"));
}

TEST(MacroHost, AStatementInsideARunningOneIsRefusedAndCodeAddedSharesTheEscapeKey)
{
    CMacroTestRoot root;
    MacroHostFixture fixture(root);
    EXPECT_EQ(fixture.host.ExecuteStatement(QStringLiteral("Orvia.Nested \"a = 1\"")), 0);
    EXPECT_EQ(root.nestedResult, codes::kMacroExecuting);
    EXPECT_FALSE(fixture.host.IsMacroExecuting());
    EXPECT_EQ(fixture.host.ExecuteStatement(QStringLiteral("Orvia.AddNested \"Dim added\"")), 0);
    EXPECT_EQ(root.nestedResult, 0);
    EXPECT_EQ(root.escapeRegistrationsInside, 1) << "the key stays registered when the inner run ends";
    EXPECT_EQ(fixture.Site().EscapeRegistrations(), 0) << "the key is given up when the outer call ends";
}

TEST(MacroHost, WithoutEngineOrWhileDisabledNothingRunsAndTheTextSaysSo)
{
    CMacroHost bare;
    EXPECT_EQ(bare.ExecuteStatement(QStringLiteral("a = 1")), codes::kMacroNoEngine);
    EXPECT_EQ(bare.ErrorText(), QStringLiteral("No Macro Engine"));
    EXPECT_EQ(bare.AbortMacro(), 0) << "nothing executes";

    CMacroTestRoot root;
    MacroHostFixture fixture(root);
    ASSERT_EQ(fixture.host.ExecuteStatement(QStringLiteral("NoSuchMacro")), static_cast<int32_t>(0x800A000Du));
    EXPECT_EQ(fixture.host.SetMacrosEnabled(false), 0);
    EXPECT_EQ(fixture.host.ExecuteStatement(QStringLiteral("a = 1")), codes::kMacroDisabled);
    EXPECT_EQ(fixture.host.GetMacroErrorText(), QStringLiteral("No Macro Engine")) << "though the engine exists";
    EXPECT_EQ(fixture.host.ErrorLine(), 0);
    EXPECT_FALSE(fixture.host.HasMacro(QStringLiteral("ActiveCanvas")));
    fixture.host.SetMacrosEnabled(true);
    EXPECT_TRUE(fixture.host.HasMacro(QStringLiteral("ActiveCanvas")));
}

TEST(MacroHost, AStatementOfSeveralLinesIsLoggedAsItsFirstLine)
{
    orvia::test::LogCapture log;
    CMacroTestRoot root;
    MacroHostFixture fixture(root);
    ASSERT_EQ(fixture.host.ExecuteStatement(QStringLiteral("   a = 1\nb = 2")), 0);
    ASSERT_EQ(fixture.host.ExecuteStatement(QStringLiteral("c = 1\r\nd = 2")), 0);
    ASSERT_NE(fixture.host.ExecuteStatement(QStringLiteral("NoSuchMacro")), 0);
    const std::vector<std::pair<int, std::string>> lines = log.LevelLines("Main");
    // A line's text follows its process and thread marks.
    const auto has = [&](int level, const std::string& text) {
        return std::any_of(lines.begin(), lines.end(), [&](const auto& line) {
            const std::string& logged = line.second;
            return line.first == level && logged.size() >= text.size() + 2 &&
                   logged.compare(logged.size() - text.size() - 2, std::string::npos, ": " + text) == 0;
        });
    };
    EXPECT_TRUE(has(1, "Executing macro a = 1..."));
    EXPECT_TRUE(has(1, "Executing macro c = 1..."));
    EXPECT_TRUE(has(1, "Macro completed with retval 0"));
    EXPECT_TRUE(has(7, "Macro completed with retval 800a000d"));
}

// Shows a prompt and presses Escape while it is shown, as the operator
// does; it answers Yes unless the prompt is closed meanwhile.
class EscapePressingPresenter : public orvia::PromptPresenter
{
public:
    int32_t Present(const orvia::PromptRecord&) override
    {
        QObject receiver;
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&receiver, &escape);
        return orvia::IDYES;
    }
    void Dismiss(uint64_t, int32_t) override {}
};

TEST(MacroHost, EscapeWhileAHostCallWaitsOnAPromptStopsTheMacroAndClosesThePrompt)
{
    orvia::test::EnsureMacroTestApplication();
    orvia::PromptService& prompts = orvia::ServiceOrDefault<orvia::PromptService>();
    prompts.SetPresenter(std::make_shared<EscapePressingPresenter>());
    CMacroTestRoot root;
    MacroHostFixture fixture(root);
    const int32_t result = fixture.host.ExecuteStatement(QStringLiteral("Orvia.Ask\r\nOrvia.Status \"after\""));
    prompts.SetPresenter(nullptr);
    EXPECT_EQ(result, static_cast<int32_t>(0xA001F104u));
    EXPECT_TRUE(fixture.host.ErrorText().startsWith(QStringLiteral("Macros Exiting"))) << fixture.host.ErrorText().toStdString();
    EXPECT_NE(root.askAnswer, orvia::IDYES) << "the prompt was closed, not answered";
    EXPECT_TRUE(root.statuses.isEmpty()) << "the statement after the wait never ran";
    EXPECT_TRUE(prompts.OpenPrompts().empty());
    // The next statement runs again: the request ended with the one it stopped.
    EXPECT_EQ(fixture.host.ExecuteStatement(QStringLiteral("Orvia.Status \"again\"")), 0);
    EXPECT_EQ(fixture.Site().EscapeRegistrations(), 0);
}

TEST(MacroRecording, StatusWithoutRecordingAndLinesAlwaysEndedWhileRecording)
{
    ASSERT_FALSE(CLogger::Instance().IsEnabled()) << "these cases need logging off";
    EXPECT_EQ(CMacroHost().RecordMacroLine(QStringLiteral("x")), codes::kMacroNoEngine);
    CMacroTestRoot root;
    MacroHostFixture fixture(root);
    EXPECT_EQ(fixture.host.RecordMacroLine(QStringLiteral("ActiveCanvas.Undo")), codes::kMacroNotRecording);
    EXPECT_FALSE(orvia::IsMacroRecording());
    CRecordingShotBox shotBox;
    orvia::ScopedService<codes::IMacroShotBox> published(&shotBox);
    EXPECT_EQ(fixture.host.RecordMacroLine(QStringLiteral("ActiveCanvas.Undo")), codes::kMacroNotRecording)
        << "a shot box that does not record";
    shotBox.recording = true;
    EXPECT_TRUE(orvia::IsMacroRecording());
    const QString at2046(2046, QLatin1Char('a'));
    const QString at5000(5000, QLatin1Char('b'));
    const struct
    {
        QString line;
        QString recorded;
    } cases[] = {
        {QStringLiteral("Sel.Undo 1"), QStringLiteral("Sel.Undo 1\r\n")},
        {QStringLiteral("Done\r\n"), QStringLiteral("Done\r\n")},
        {QStringLiteral("With X\r\n\t.Y"), QStringLiteral("With X\r\n\t.Y\r\n")},
        {at2046, at2046 + QStringLiteral("\r\n")},
        {at5000, at5000 + QStringLiteral("\r\n")},
    };
    for (const auto& row : cases) {
        shotBox.lines.clear();
        EXPECT_EQ(fixture.host.RecordMacroLine(row.line), 0);
        ASSERT_EQ(shotBox.lines.size(), 1);
        EXPECT_EQ(shotBox.lines[0], row.recorded) << row.line.left(20).toStdString();
    }
    // The recorder port of the subsystems below takes the same way.
    shotBox.lines.clear();
    EXPECT_TRUE(orvia::RecordMacroLine(QStringLiteral("ActiveCanvas.Redo")));
    EXPECT_EQ(shotBox.lines, QStringList{QStringLiteral("ActiveCanvas.Redo\r\n")});
    fixture.host.SetMacrosEnabled(false);
    EXPECT_EQ(fixture.host.RecordMacroLine(QStringLiteral("x")), codes::kMacroDisabled);
    EXPECT_FALSE(orvia::IsMacroRecording());
    fixture.host.SetMacrosEnabled(true);
    // Running a statement ends the recording first.
    EXPECT_EQ(fixture.host.ExecuteStatement(QStringLiteral("a = 1")), 0);
    EXPECT_FALSE(shotBox.recording);
}

class NoticeLink : public orvia::automation::IMacroDispatchLink
{
public:
    void SetRecording(bool) override {}
};

TEST(MacroRecording, DispatchLinksGoToTheShotBox)
{
    CMacroTestRoot root;
    NoticeLink link;
    EXPECT_EQ(orvia::automation::AddMacroDispatchLink(link, root), orvia::automation::IMacroDispatchLinks::kNoScriptEngine);
    MacroHostFixture fixture(root);
    EXPECT_EQ(orvia::automation::AddMacroDispatchLink(link, root), codes::kMacroNoShotBox);
    CRecordingShotBox shotBox;
    orvia::ScopedService<codes::IMacroShotBox> published(&shotBox);
    EXPECT_EQ(orvia::automation::AddMacroDispatchLink(link, root), 0);
    ASSERT_EQ(shotBox.listeners.size(), 1u);
    EXPECT_EQ(orvia::automation::RemoveMacroDispatchLink(link), codes::kMacroInvalidItem);
    fixture.host.SetMacrosEnabled(false);
    EXPECT_EQ(orvia::automation::AddMacroDispatchLink(link, root), codes::kMacroDisabled);
}

} // namespace
