// The errors of scripts as the script site reads them: the code the call
// answers, Err's number, the description, the 1-based line and its text.

#include "macros/VBScriptFakeHost.h"
#include "macros/vbscript/ScriptEngine.h"
#include "platform/dispatch/DispatchException.h"

#include <gtest/gtest.h>

namespace orvia::test {

namespace {

struct ErrorCase
{
    const char* name;
    const char* code;      // added first with AddCode (may be empty)
    const char* statement; // then executed
    HRESULT result;
    int32_t number;
    const char* description;
    int32_t line;
    const char* sourceText;
};

constexpr HRESULT kTypeMismatch = vbscript::ScriptErrorCode(13);

const ErrorCase kErrors[] = {
    {"unknown name as a statement on line 3", "", "x = 1\ny = 2\nFoo", kTypeMismatch, 13, "Type mismatch: 'Foo'", 3,
     "Foo"},
    {"unknown function", "", "x = Nope(1)", kTypeMismatch, 13, "Type mismatch: 'Nope'", 1, "x = Nope(1)"},
    // A script reaches files, programs and other objects only through the
    // program's own objects: it creates and opens none.
    {"no object creation", "", "Set f = CreateObject(\"Scripting.FileSystemObject\")", kTypeMismatch, 13,
     "Type mismatch: 'CreateObject'", 1, "Set f = CreateObject(\"Scripting.FileSystemObject\")"},
    {"no object opening", "", "Set s = GetObject(\"winmgmts:\")", kTypeMismatch, 13, "Type mismatch: 'GetObject'",
     1, "Set s = GetObject(\"winmgmts:\")"},
    {"division by zero", "", "x = 1\nx = x / 0", vbscript::ScriptErrorCode(11), 11, "Division by zero", 2,
     "x = x / 0"},
    {"line within the added code of the procedure", "Sub A()\n  x = 1\n  Bad 1\nEnd Sub", "A", kTypeMismatch, 13,
     "Type mismatch: 'Bad'", 3, "  Bad 1"},
    {"subscript", "", "Dim a(1)\na(2) = 1", vbscript::ScriptErrorCode(9), 9, "Subscript out of range", 2,
     "a(2) = 1"},
    {"argument count of a procedure", "Sub S(a)\nEnd Sub", "S 1, 2", vbscript::ScriptErrorCode(450), 450,
     "Wrong number of arguments or invalid property assignment: 'S'", 1, "S 1, 2"},
    {"host error keeps its code and text", "", "Orvia.Status \"x\"\nOrvia.Fail &HA001F104&",
     static_cast<HRESULT>(0xA001F104u), static_cast<int32_t>(0xA001F104u), "Host failed", 2,
     "Orvia.Fail &HA001F104&"},
    {"unknown member", "", "Orvia.Nope", vbscript::ScriptErrorCode(438), 438,
     "Object doesn't support this property or method: 'Nope'", 1, "Orvia.Nope"},
    {"object not set", "", "Dim o\nSet o = Nothing\no.Status \"x\"", vbscript::ScriptErrorCode(91), 91,
     "Object variable not set", 3, "o.Status \"x\""},
    {"set of a number", "", "Set x = 1", vbscript::ScriptErrorCode(424), 424, "Object required", 1, "Set x = 1"},
    {"constant assigned", "", "Const K = 1\nK = 2", vbscript::ScriptErrorCode(501), 501, "Illegal assignment: 'K'", 2,
     "K = 2"},
    {"member of a text", "", "s = \"a\"\ns.Length", vbscript::ScriptErrorCode(424), 424, "Object required: 's'", 2,
     "s.Length"},
    {"missing required argument to a host", "", "x = Orvia.Twice()", vbscript::ScriptErrorCode(450), 450,
     "Wrong number of arguments or invalid property assignment: 'Twice'", 1, "x = Orvia.Twice()"},
    {"empty argument where a number is needed", "", "x = Orvia.Twice(,)", vbscript::ScriptErrorCode(450), 450,
     "Wrong number of arguments or invalid property assignment: 'Twice'", 1, "x = Orvia.Twice(,)"},
    {"err raise", "", "Err.Raise 1000, \"src\", \"mine\"", vbscript::ScriptErrorCode(1000), 1000, "mine", 1,
     "Err.Raise 1000, \"src\", \"mine\""},
    {"syntax error", "", "x = 1\ny = )", vbscript::ScriptErrorCode(1023), 1023, "Expected expression", 2, "y = )"},
    {"unterminated text", "", "x = \"abc", vbscript::ScriptErrorCode(1033), 1033, "Unterminated string constant", 1,
     "x = \"abc"},
    {"missing End If", "", "If x Then\nx = 1\n", vbscript::ScriptErrorCode(1014), 1014, "Expected 'End'", 3, ""},
    {"error inside a block", "", "For i = 1 To 2\n  If i = 2 Then\n    x = 1 / 0\n  End If\nNext",
     vbscript::ScriptErrorCode(11), 11, "Division by zero", 3, "    x = 1 / 0"},
    {"option explicit", "", "Option Explicit\nDim a\na = 1\nb = 2", vbscript::ScriptErrorCode(500), 500,
     "Variable is undefined: 'b'", 4, "b = 2"},
    {"option explicit in a procedure", "Option Explicit\nSub P(x)\nDim y\ny = x\nReDim z(1)\nw = y\nEnd Sub", "P 1",
     vbscript::ScriptErrorCode(500), 500, "Variable is undefined: 'w'", 6, "w = y"},
    {"recursion without end", "Sub R()\nR\nEnd Sub", "R", vbscript::ScriptErrorCode(28), 28, "Out of stack space", 2,
     "R"},
    {"class not defined", "", "x = 1\nSet o = New Nope", vbscript::ScriptErrorCode(506), 506,
     "Class not defined: 'Nope'", 2, "Set o = New Nope"},
    {"private field from outside", "Class C\nPrivate Hidden\nEnd Class", "Set c = New C\nx = c.Hidden",
     vbscript::ScriptErrorCode(438), 438, "Object doesn't support this property or method: 'Hidden'", 2,
     "x = c.Hidden"},
    {"error inside a method, at its line", "Class C\nPublic Sub Go()\nx = 1 / 0\nEnd Sub\nEnd Class",
     "Set c = New C\nc.Go", vbscript::ScriptErrorCode(11), 11, "Division by zero", 3, "x = 1 / 0"},
    {"class without its end", "", "Class C\nPublic V\n", vbscript::ScriptErrorCode(1014), 1014, "Expected 'End'",
     3, ""},
    {"exit property outside a property", "", "Sub S()\nExit Property\nEnd Sub", vbscript::ScriptErrorCode(1024),
     1024, "Expected statement", 2, "Exit Property"},
    {"unknown named argument", "Sub S(a)\nEnd Sub", "S b:=1", vbscript::ScriptErrorCode(448), 448,
     "Named argument not found: 'b'", 1, "S b:=1"},
    {"position after a name", "Sub S(a, b)\nEnd Sub", "S a:=1, 2", vbscript::ScriptErrorCode(1048), 1048,
     "Expected named argument", 1, "S a:=1, 2"},
    {"a parameter given twice", "Sub S(a, b)\nEnd Sub", "S 1, a:=2", vbscript::ScriptErrorCode(450), 450,
     "Wrong number of arguments or invalid property assignment: 'S'", 1, "S 1, a:=2"},
    {"bad date literal", "", "x = 1\nd = #13/45/2027#", vbscript::ScriptErrorCode(1002), 1002, "Syntax error", 2,
     "d = #13/45/2027#"},
    {"syntax error inside eval, at the calling line", "", "x = 1\ny = Eval(\"1 +\")",
     vbscript::ScriptErrorCode(1023), 1023, "Expected expression", 2, "y = Eval(\"1 +\")"},
    {"runtime error inside execute, at the calling line", "", "x = 1\nExecute \"a = 1\" & vbCrLf & \"b = 1 / 0\"",
     vbscript::ScriptErrorCode(11), 11, "Division by zero", 2, "Execute \"a = 1\" & vbCrLf & \"b = 1 / 0\""},
    {"eval of statements", "", "y = Eval(\"a = 1 : b = 2\")", vbscript::ScriptErrorCode(1002), 1002,
     "Syntax error: 'Eval'", 1, "y = Eval(\"a = 1 : b = 2\")"},
    {"redim preserve to other dimensions", "", "ReDim a(1, 1)\nReDim Preserve a(1)", vbscript::ScriptErrorCode(9), 9,
     "Subscript out of range", 2, "ReDim Preserve a(1)"},
};

} // namespace

TEST(VBScriptErrors, NumberDescriptionAndLine)
{
    for (const ErrorCase& c : kErrors) {
        CFakeHost host;
        vbscript::ScriptEngine engine;
        host.engine = &engine;
        ASSERT_EQ(engine.AddNamedItem(QStringLiteral("Orvia"), &host, true), S_OK);
        if (*c.code) {
            ASSERT_EQ(engine.AddCode(QString::fromUtf8(c.code)), S_OK) << c.name;
        }
        EXPECT_EQ(engine.ExecuteStatement(QString::fromUtf8(c.statement)), c.result) << c.name;
        const vbscript::ScriptError& error = engine.LastError();
        EXPECT_EQ(error.code, c.result) << c.name;
        EXPECT_EQ(error.number, c.number) << c.name;
        EXPECT_EQ(error.description.toStdString(), c.description) << c.name;
        EXPECT_EQ(error.line, c.line) << c.name;
        EXPECT_EQ(error.sourceText.toStdString(), c.sourceText) << c.name;
    }
}

TEST(VBScriptErrors, SyntaxErrorAddsNothing)
{
    vbscript::ScriptEngine engine;
    EXPECT_EQ(engine.AddCode(QStringLiteral("x = 5\nSub Good()\nEnd Sub\nSub Bad(\n")),
              vbscript::ScriptErrorCode(1010));
    EXPECT_TRUE(engine.Procedures().empty());
    Variant x;
    ASSERT_EQ(engine.Evaluate(QStringLiteral("IsEmpty(x)"), &x), S_OK);
    EXPECT_NE(x.Bool(), 0);
}

TEST(VBScriptErrors, ResumeNextGoesOnAfterTheFailingStatement)
{
    vbscript::ScriptEngine engine;
    ASSERT_EQ(engine.ExecuteStatement(QStringLiteral("On Error Resume Next\nx = 1 / 0\ny = 3\nz = Foo(1)\nn = Err.Number")), S_OK);
    Variant value;
    ASSERT_EQ(engine.Evaluate(QStringLiteral("y & \",\" & n"), &value), S_OK);
    EXPECT_EQ(value.String(), QStringLiteral("3,13"));
}

TEST(VBScriptErrors, StepBudgetEndsALoopThatNeverEnds)
{
    vbscript::ScriptEngine engine;
    engine.SetStepBudget(10000);
    EXPECT_EQ(engine.ExecuteStatement(QStringLiteral("On Error Resume Next\nDo\nx = x + 1\nLoop")),
              vbscript::kStepBudgetExceeded);
    // The loop's line or its body's, wherever the budget ran out.
    EXPECT_GE(engine.LastError().line, 2);
    EXPECT_LE(engine.LastError().line, 3);
    // The budget counts each call on its own.
    EXPECT_EQ(engine.ExecuteStatement(QStringLiteral("y = 1")), S_OK);
    // Texts made count: a few doublings of a long text use the budget up.
    EXPECT_EQ(engine.ExecuteStatement(QStringLiteral("s = Space(100000)\nFor i = 1 To 8\ns = s & s\nNext")),
              vbscript::kStepBudgetExceeded);
}

TEST(VBScriptErrors, TextRunByExecuteIsBounded)
{
    // Code that runs itself again and again ends with "Out of stack space",
    // and under a step budget a text that keeps growing ends too.
    vbscript::ScriptEngine engine;
    EXPECT_EQ(engine.ExecuteStatement(QStringLiteral("s = \"Execute s\"\nExecute s")), vbscript::ScriptErrorCode(28));
    engine.SetStepBudget(100000);
    EXPECT_EQ(engine.ExecuteStatement(QStringLiteral("t = \"x = 1\"\nDo\nt = t & \" : \" & t\nExecute t\nLoop")),
              vbscript::kStepBudgetExceeded);
    // A class whose Class_Terminate makes and drops another object of itself
    // ends: the chain is as deep as calls may go, its errors end each method.
    EXPECT_EQ(engine.ExecuteStatement(QStringLiteral(
                  "Dim n\nClass Again\nPrivate Sub Class_Terminate\nn = n + 1\nSet o = New Again\nSet o = Nothing\nEnd Sub\n"
                  "End Class\nSet o = New Again\nSet o = Nothing")),
              S_OK);
    EXPECT_FALSE(engine.IsRunning());
    Variant count;
    ASSERT_EQ(engine.Evaluate(QStringLiteral("n"), &count), S_OK);
    EXPECT_GT(count.Int64(), 100);
    EXPECT_LE(count.Int64(), 200);
}

} // namespace orvia::test
