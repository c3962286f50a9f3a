// The macro language's later forms reached from the program: the start-up
// "Orvia.orv" holds a class with its properties (a default one, a Property
// Set, Class_Initialize and Class_Terminate), and its auto-run macro
// walks the root object's parameter list with For Each, runs Eval,
// Execute and ExecuteGlobal, reads a date literal, calls a function by named arguments, draws
// a random number, keeps a first dimension through ReDim Preserve and
// passes an array element by reference; what it found goes to the status
// line.

#include "app/OrviaApp.h"
#include "platform/paths/PathService.h"
#include "platform/prompt/PromptService.h"
#include "support/LogCapture.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::string kLanguageMacros = "'M01  !!! DO NOT EDIT THE FIRST 4 LINES OF THIS FILE !!!\r\n"
                                    "'CHARSET:ANSI\r\n"
                                    "'ONLOAD:Forms\r\n"
                                    "'RESET:NO\r\n"
                                    "Class Tally\r\n"
                                    "  Private mTotal, mOwner\r\n"
                                    "  Private Sub Class_Initialize\r\n"
                                    "    mTotal = 0\r\n"
                                    "  End Sub\r\n"
                                    "  Public Sub AddUp(n)\r\n"
                                    "    mTotal = mTotal + n\r\n"
                                    "  End Sub\r\n"
                                    "  Public Default Property Get Total\r\n"
                                    "    Total = mTotal\r\n"
                                    "  End Property\r\n"
                                    "  Public Property Let Total(v)\r\n"
                                    "    mTotal = v\r\n"
                                    "  End Property\r\n"
                                    "  Public Property Set Owner(o)\r\n"
                                    "    Set mOwner = o\r\n"
                                    "  End Property\r\n"
                                    "  Public Property Get Owner\r\n"
                                    "    Set Owner = mOwner\r\n"
                                    "  End Property\r\n"
                                    "  Private Sub Class_Terminate\r\n"
                                    "    Orvia.Status = \"tally gone\"\r\n"
                                    "  End Sub\r\n"
                                    "End Class\r\n"
                                    "\r\n"
                                    "Sub Bump(v)\r\n"
                                    "  v = v + 1\r\n"
                                    "End Sub\r\n"
                                    "\r\n"
                                    "Function Label(name, value)\r\n"
                                    "  Label = name & \"=\" & value\r\n"
                                    "End Function\r\n"
                                    "\r\n"
                                    "Sub Forms\r\n"
                                    "'DESC:Every later language form\r\n"
                                    "  Dim list, p, t, text, a(1), g, d, r\r\n"
                                    "  Set list = Orvia.ParameterList\r\n"
                                    "  list.AddParameter \"one\", 1\r\n"
                                    "  list.AddParameter \"two\", 2\r\n"
                                    "  For Each p In list\r\n"
                                    "    text = text & p.Name & \";\"\r\n"
                                    "  Next\r\n"
                                    "  Set t = New Tally\r\n"
                                    "  t.AddUp 4\r\n"
                                    "  t.Total = t.Total + 1\r\n"
                                    "  Set t.Owner = list\r\n"
                                    "  text = text & \"tally=\" & t & \"/\" & t.Owner.Count & \";\"\r\n"
                                    "  text = text & Eval(\"t.Total * 2\") & \";\"\r\n"
                                    "  Execute \"text = text & \"\"exec;\"\"\"\r\n"
                                    "  ExecuteGlobal \"counted = 5\"\r\n"
                                    "  text = text & counted & \";\"\r\n"
                                    "  d = #1/2/2027#\r\n"
                                    "  text = text & Year(d) & \";\"\r\n"
                                    "  text = text & Label(value:=3, name:=\"n\") & \";\"\r\n"
                                    "  Randomize 7\r\n"
                                    "  r = Rnd\r\n"
                                    "  If r >= 0 And r < 1 Then text = text & \"rnd;\"\r\n"
                                    "  ReDim g(1, 1)\r\n"
                                    "  g(1, 0) = \"kept\"\r\n"
                                    "  ReDim Preserve g(2, 1)\r\n"
                                    "  text = text & g(1, 0) & UBound(g, 1) & \";\"\r\n"
                                    "  a(1) = 5\r\n"
                                    "  Bump a(1)\r\n"
                                    "  text = text & a(1)\r\n"
                                    "  Orvia.Status = text\r\n"
                                    "End Sub\r\n";

TEST(MacroLanguageApp, StartupMacroUsesTheLaterLanguageForms)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    orvia::test::ProgramArguments commandLine;
    orvia::test::LogCapture log;
    const std::filesystem::path data = orvia::ServiceOrDefault<orvia::PathService>().DataFolder();
    std::filesystem::create_directories(data);
    orvia::test::writeFile((data / "Orvia.orv").string(), kLanguageMacros);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);

    EXPECT_EQ(log.Count("Main", "Executing macro Forms"), 1u);
    const std::vector<std::string> status = log.Lines("StatusText");
    EXPECT_EQ(log.Count("StatusText", "one;two;tally=5/2;10;exec;5;2027;n=3;rnd;kept2;6"), 1u)
        << (status.empty() ? std::string("no status") : status.back()) << " / "
        << (log.Lines("Macros").empty() ? std::string() : log.Lines("Macros").back());
    // The macro's object went with its end, its Class_Terminate after the macro's last statement.
    EXPECT_EQ(log.Count("StatusText", "tally gone"), 1u);

    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace
