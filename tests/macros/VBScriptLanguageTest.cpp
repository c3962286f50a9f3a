// The language as scripts use it: each case runs a script that leaves its
// answer in r, then reads "TypeName(r):r".

#include "macros/vbscript/ScriptEngine.h"

#include <gtest/gtest.h>

namespace orvia::test {

namespace {

struct LanguageCase
{
    const char* name;
    const char* script;
    const char* expected; // TypeName(r) & ":" & r
};

QString Answer(vbscript::ScriptEngine& engine)
{
    Variant value;
    const HRESULT hr = engine.Evaluate(QStringLiteral("TypeName(r) & \":\" & r"), &value);
    if (Failed(hr))
        return QStringLiteral("error %1: %2").arg(engine.LastError().number).arg(engine.LastError().description);
    return value.String();
}

void RunCases(const LanguageCase* cases, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const LanguageCase& c = cases[i];
        vbscript::ScriptEngine engine;
        const HRESULT hr = engine.AddCode(QString::fromUtf8(c.script));
        EXPECT_EQ(hr, S_OK) << c.name << ": " << engine.LastError().description.toStdString() << " at line "
                            << engine.LastError().line;
        EXPECT_EQ(Answer(engine).toStdString(), c.expected) << c.name;
    }
}

const LanguageCase kLexical[] = {
    {"comment", "r = 1 ' r = 2", "Integer:1"},
    {"rem", "r = 1\nRem r = 2\nr = r + 1 : Rem r = 9", "Integer:2"},
    {"colon", "r = 1 : r = r + 1 : r = r * 5", "Integer:10"},
    {"continuation", "r = 1 + _\n  2 + _\n  3", "Integer:6"},
    {"doubled quote", "r = \"a\"\"b\"", "String:a\"b"},
    {"hex", "r = &H1F", "Integer:31"},
    {"hex of four digits is an Integer", "r = &HFFFF", "Integer:-1"},
    {"hex of eight digits is a Long", "r = &HA001F104", "Long:-1610485500"},
    {"octal", "r = &O17", "Integer:15"},
    {"long literal", "r = 100000", "Long:100000"},
    {"real literal", "r = 1.5E3", "Double:1500"},
    {"case of names", "Dim Value\nVALUE = 3\nr = value", "Integer:3"},
    {"crlf lines", "r = 1\r\nr = r + 1\r\n", "Integer:2"},
};

const LanguageCase kExpressions[] = {
    {"precedence", "r = 1 + 2 * 3 - 4 / 2", "Double:5"},
    {"power before negation", "r = -2 ^ 2", "Double:-4"},
    {"integer division and Mod", "r = 17 \\ 5 & \",\" & 17 Mod 5", "String:3,2"},
    {"concatenation of numbers", "r = 1 & 2", "String:12"},
    {"plus of texts joins them", "r = \"a\" + \"b\"", "String:ab"},
    {"plus of a number text adds", "r = \"2\" + 3", "Double:5"},
    {"Integer overflow widens to Long", "r = 32767 + 1", "Long:32768"},
    {"Long overflow widens to Double", "r = 2147483647 + 1", "Double:2147483648"},
    {"comparison", "r = (3 > 2) And (\"a\" < \"b\")", "Boolean:True"},
    {"Not binds looser than =", "r = Not 1 = 2", "Boolean:True"},
    {"bitwise And of numbers", "r = 12 And 10", "Integer:8"},
    {"Xor", "r = True Xor False", "Boolean:True"},
    {"Or with Null", "r = Null Or True", "Boolean:True"},
    {"Null propagates", "r = IsNull(Null + 1)", "Boolean:True"},
    {"Empty is 0 and \"\"", "r = (Empty = 0) And (Empty = \"\")", "Boolean:True"},
    {"Is Nothing", "Dim o\nSet o = Nothing\nr = o Is Nothing", "Boolean:True"},
    {"number text compares as number", "r = (\"10\" > 9)", "Boolean:True"},
    {"division result", "r = 7 / 2", "Double:3.5"},
    {"fifteen digits", "r = 1 / 3", "Double:0.333333333333333"},
};

const LanguageCase kStatements[] = {
    {"if elseif else", "x = 2\nIf x = 1 Then\nr = \"one\"\nElseIf x = 2 Then\nr = \"two\"\nElse\nr = \"many\"\nEnd If",
     "String:two"},
    {"one-line if", "x = 5 : If x > 3 Then r = \"big\" Else r = \"small\"", "String:big"},
    {"one-line if with two statements", "If True Then a = 1 : r = a + 1", "Integer:2"},
    {"select case", "x = 7\nSelect Case x\nCase 1, 2\nr = \"low\"\nCase 3 To 8\nr = \"mid\"\nCase Else\nr = \"high\"\nEnd Select",
     "String:mid"},
    {"select case is", "Select Case 20\nCase Is < 10\nr = 1\nCase Is >= 10\nr = 2\nEnd Select", "Integer:2"},
    {"select case else", "Select Case \"z\"\nCase \"a\"\nr = 1\nCase Else\nr = 3\nEnd Select", "Integer:3"},
    {"for", "For i = 1 To 10\nr = r + i\nNext", "Integer:55"},
    {"for step down", "For i = 10 To 1 Step -3\nr = r & i\nNext i", "String:10741"},
    {"for real step", "For x = 0 To 1 Step 0.25\nr = r + 1\nNext", "Integer:5"},
    {"exit for", "For i = 1 To 100\nIf i = 4 Then Exit For\nr = i\nNext", "Integer:3"},
    {"for each", "a = Array(1, 2, 3)\nFor Each v In a\nr = r + v\nNext", "Integer:6"},
    {"do while", "Do While r < 5\nr = r + 2\nLoop", "Integer:6"},
    {"do until at the end", "Do\nr = r + 1\nLoop Until r >= 3", "Integer:3"},
    {"loop while at the end runs once", "Do\nr = r + 1\nLoop While False", "Integer:1"},
    {"exit do", "Do\nr = r + 1\nIf r = 4 Then Exit Do\nLoop", "Integer:4"},
    {"while wend", "While r < 3\nr = r + 1\nWend", "Integer:3"},
    {"sub with byref", "Sub Inc(x)\nx = x + 1\nEnd Sub\nr = 1\nInc r\nCall Inc(r)", "Integer:3"},
    {"byval", "Sub Inc(ByVal x)\nx = x + 1\nEnd Sub\nr = 1\nInc r", "Integer:1"},
    {"function", "Function Sq(n)\nSq = n * n\nEnd Function\nr = Sq(7)", "Integer:49"},
    {"recursion", "Function F(n)\nIf n <= 1 Then\nF = 1\nElse\nF = n * F(n - 1)\nEnd If\nEnd Function\nr = F(6)",
     "Integer:720"},
    {"exit function", "Function G()\nG = 1\nExit Function\nG = 2\nEnd Function\nr = G()", "Integer:1"},
    {"exit sub", "Dim r\nSub S()\nr = 1\nExit Sub\nr = 2\nEnd Sub\nS", "Integer:1"},
    {"locals stay local", "Sub S()\nDim r\nr = 5\nEnd Sub\nr = 1\nS", "Integer:1"},
    {"implicit variable in a sub is global when it exists", "Sub S()\nr = 5\nEnd Sub\nr = 1\nS", "Integer:5"},
    {"public and private lists", "Public a, b\nPrivate c\na = 1 : b = 2 : c = 3\nr = a + b + c", "Integer:6"},
    {"const", "Const K = 4, L = \"x\"\nr = K & L", "String:4x"},
    {"dim array", "Dim a(2)\na(0) = 1 : a(2) = 3\nr = UBound(a) & a(0) & a(1) & a(2)", "String:213"},
    {"two dimensions", "Dim g(1, 2)\ng(1, 2) = 9\nr = UBound(g, 2) & g(1, 2)", "String:29"},
    {"redim preserve", "ReDim a(1)\na(0) = \"x\" : a(1) = \"y\"\nReDim Preserve a(3)\na(3) = \"z\"\nr = Join(a, \"-\")",
     "String:x-y--z"},
    {"redim without preserve empties", "ReDim a(1)\na(0) = 5\nReDim a(2)\nr = IsEmpty(a(0)) & UBound(a)",
     "String:True2"},
    {"arrays copy on assignment", "a = Array(1, 2)\nb = a\nb(0) = 9\nr = a(0) & b(0)", "String:19"},
    {"erase", "Dim a(1)\na(0) = 3\nErase a\nr = IsEmpty(a(0))", "Boolean:True"},
    {"on error resume next", "On Error Resume Next\nx = 1 / 0\nr = Err.Number & \" \" & Err.Description",
     "String:11 Division by zero"},
    {"on error goto 0 clears", "On Error Resume Next\nx = 1 / 0\nOn Error GoTo 0\nr = Err.Number", "Long:0"},
    {"err raise", "On Error Resume Next\nErr.Raise 5\nr = Err.Number & \":\" & Err.Description",
     "String:5:Invalid procedure call or argument"},
    {"err clear", "On Error Resume Next\nErr.Raise 9\nErr.Clear\nr = Err.Number", "Long:0"},
    {"error in a called sub resumes in the caller",
     "Sub Bad()\nx = 1 / 0\nr = \"not here\"\nEnd Sub\nOn Error Resume Next\nBad\nr = r & \"after\"", "String:after"},
};

const LanguageCase kBuiltins[] = {
    {"chr and asc", "r = Chr(65) & Asc(\"a\")", "String:A97"},
    {"len left right mid", "s = \"Hello\"\nr = Len(s) & Left(s, 2) & Right(s, 2) & Mid(s, 2, 3) & Mid(s, 4)",
     "String:5Heloelllo"},
    {"instr", "r = InStr(\"abcabc\", \"c\") & InStr(4, \"abcabc\", \"c\") & InStr(\"abc\", \"z\")", "String:360"},
    {"instr text compare", "r = InStr(1, \"ABC\", \"b\", vbTextCompare)", "Long:2"},
    {"replace", "r = Replace(\"a-b-c\", \"-\", \"+\")", "String:a+b+c"},
    {"replace count", "r = Replace(\"aaaa\", \"a\", \"b\", 1, 2)", "String:bbaa"},
    {"trim ucase lcase", "r = \"[\" & Trim(\"  x y  \") & \"]\" & UCase(\"ab\") & LCase(\"CD\")", "String:[x y]ABcd"},
    {"split and join", "a = Split(\"1,2,,3\", \",\")\nr = UBound(a) & \"|\" & Join(a, \";\")", "String:3|1;2;;3"},
    {"split of empty text", "r = UBound(Split(\"\"))", "Long:-1"},
    {"array bounds", "a = Array(\"x\", \"y\")\nr = LBound(a) & UBound(a)", "String:01"},
    {"tests", "r = IsEmpty(x) & IsNull(Null) & IsNumeric(\"1.5\") & IsNumeric(\"x\") & IsObject(Nothing)",
     "String:TrueTrueTrueFalseTrue"},
    {"cstr of a real", "r = CStr(2.5)", "String:2.5"},
    {"cint rounds half to even", "r = CInt(2.5) & CInt(3.5) & CInt(\"7\")", "String:247"},
    {"clng", "r = CLng(\"123456\")", "Long:123456"},
    {"cdbl", "r = CDbl(\"1.25\")", "Double:1.25"},
    {"cbool", "r = CBool(\"True\") And CBool(1) And Not CBool(0)", "Boolean:True"},
    {"int and fix", "r = Int(-2.5) & \",\" & Fix(-2.5) & \",\" & Int(7)", "String:-3,-2,7"},
    {"abs", "r = Abs(-3) & Abs(-1.5)", "String:31.5"},
    {"now is a date", "r = TypeName(Now) & (Date <= Now) & IsNumeric(Time)", "String:DateTrueTrue"},
    {"constants", "r = Len(vbCrLf) & Asc(vbTab) & vbYes", "String:296"},
    {"hex", "r = Hex(255) & Hex(-1)", "String:FFFFFF"},
    {"round half to even", "r = Round(2.5) & Round(3.5) & \",\" & Round(1.234, 2)", "String:24,1.23"},
    {"sqr", "r = Sqr(16)", "Double:4"},
    {"strcomp", "r = StrComp(\"a\", \"b\") & StrComp(\"B\", \"b\", 1)", "String:-10"},
    {"instrrev", "r = InStrRev(\"a.b.c\", \".\") & InStrRev(\"a.b.c\", \".\", 3)", "String:42"},
    {"string", "r = String(3, \"xy\")", "String:xxx"},
    {"parts of a date", "d = Date\nr = (Year(d) > 2000) & (Month(d) >= 1) & (Day(d) >= 1) & (Hour(d) = 0)",
     "String:TrueTrueTrueTrue"},
};

} // namespace

TEST(VBScriptLanguage, Lexical)
{
    RunCases(kLexical, std::size(kLexical));
}

TEST(VBScriptLanguage, Expressions)
{
    RunCases(kExpressions, std::size(kExpressions));
}

TEST(VBScriptLanguage, Statements)
{
    RunCases(kStatements, std::size(kStatements));
}

TEST(VBScriptLanguage, BuiltinFunctions)
{
    RunCases(kBuiltins, std::size(kBuiltins));
}

} // namespace orvia::test
