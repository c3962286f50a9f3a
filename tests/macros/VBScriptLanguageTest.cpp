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

const LanguageCase kClasses[] = {
    {"fields, methods and properties",
     "Class Counter\n"
     "  Public Count\n"
     "  Private mStep\n"
     "  Private Sub Class_Initialize\n"
     "    Count = 0 : mStep = 2\n"
     "  End Sub\n"
     "  Public Sub Bump\n"
     "    Count = Count + mStep\n"
     "  End Sub\n"
     "  Public Property Get StepSize\n"
     "    StepSize = mStep\n"
     "  End Property\n"
     "  Public Property Let StepSize(v)\n"
     "    mStep = v\n"
     "  End Property\n"
     "End Class\n"
     "Set c = New Counter\n"
     "c.Bump\n"
     "c.StepSize = 5\n"
     "c.Bump\n"
     "r = c.Count & \",\" & c.StepSize & \",\" & TypeName(c)",
     "String:7,5,Counter"},
    {"property set, Me and Is",
     "Class Item\n"
     "  Public Name\n"
     "  Private mNext\n"
     "  Public Property Set NextItem(n)\n"
     "    Set mNext = n\n"
     "  End Property\n"
     "  Public Property Get NextItem\n"
     "    Set NextItem = mNext\n"
     "  End Property\n"
     "  Public Function Self()\n"
     "    Set Self = Me\n"
     "  End Function\n"
     "End Class\n"
     "Set a = New Item : a.Name = \"a\"\n"
     "Set b = New Item : b.Name = \"b\"\n"
     "Set a.NextItem = b\n"
     "r = a.NextItem.Name & (a.Self Is a) & (a Is b)",
     "String:bTrueFalse"},
    {"default property with an index",
     "Class Doubler\n"
     "  Public Default Property Get Item(i)\n"
     "    Item = i * 2\n"
     "  End Property\n"
     "End Class\n"
     "Set d = New Doubler\n"
     "r = d(21)",
     "Integer:42"},
    {"default function read as a value",
     "Class Named\n"
     "  Public Default Function Text()\n"
     "    Text = \"named\"\n"
     "  End Function\n"
     "End Class\n"
     "Set n = New Named\n"
     "r = n & \"!\"",
     "String:named!"},
    {"array field and a method calling another without Me",
     "Class Bag\n"
     "  Public Items(2)\n"
     "  Public Sub Fill()\n"
     "    Put 1, \"x\"\n"
     "  End Sub\n"
     "  Private Sub Put(i, v)\n"
     "    Items(i) = v\n"
     "  End Sub\n"
     "End Class\n"
     "Set b = New Bag\n"
     "b.Fill\n"
     "b.Items(2) = \"z\"\n"
     "r = b.Items(1) & b.Items(2) & UBound(b.Items)",
     "String:xz2"},
    {"exit property",
     "Class P\n"
     "  Public Property Get V\n"
     "    V = 1\n"
     "    Exit Property\n"
     "    V = 2\n"
     "  End Property\n"
     "End Class\n"
     "Set p = New P\n"
     "r = p.V",
     "Integer:1"},
    {"terminate runs when the last reference goes",
     "Dim log\n"
     "Class T\n"
     "  Private Sub Class_Terminate\n"
     "    log = log & \"gone\"\n"
     "  End Sub\n"
     "End Class\n"
     "Set t = New T\n"
     "log = \"set,\"\n"
     "Set t = Nothing\n"
     "r = log",
     "String:set,gone"},
    {"objects of a class are separate",
     "Class Box\n  Public V\nEnd Class\n"
     "Set a = New Box : Set b = New Box\n"
     "a.V = 1 : b.V = 2\n"
     "r = a.V & b.V",
     "String:12"},
};

const LanguageCase kCodeText[] = {
    {"eval sees the variables", "x = 4\nr = Eval(\"x * 2\")", "Integer:8"},
    {"eval inside a function sees its parameters", "Function F(n)\nF = Eval(\"n + 1\")\nEnd Function\nr = F(1)",
     "Integer:2"},
    {"execute runs statements", "Execute \"y = 3 : z = y + 1\"\nr = z", "Integer:4"},
    {"execute defines a procedure",
     "Execute \"Sub Dbl(v)\" & vbCrLf & \"v = v * 2\" & vbCrLf & \"End Sub\"\nr = 5\nDbl r", "Integer:10"},
    {"execute in a sub works on its locals", "Dim r\nSub S()\nDim k\nExecute \"k = 7\"\nr = k\nEnd Sub\nS",
     "Integer:7"},
    {"executeglobal makes a global", "Sub S()\nExecuteGlobal \"g = 9\"\nEnd Sub\nS\nr = g", "Integer:9"},
};

const LanguageCase kDates[] = {
    {"date literal", "r = #1/2/2027#", "Date:1/2/2027"},
    {"year first", "d = #2027-03-04#\nr = Year(d) & \"-\" & Month(d) & \"-\" & Day(d)", "String:2027-3-4"},
    {"time literal", "r = #3:04:05 PM#", "Date:3:04:05 PM"},
    {"date and time", "r = Hour(#1/2/2027 22:15#) & \":\" & Minute(#1/2/2027 22:15#)", "String:22:15"},
    {"two-digit year", "r = Year(#1/2/27#) & \",\" & Year(#1/2/45#)", "String:2027,1945"},
    {"compared with a converted text", "r = CDate(\"1/2/2027 10:30\") > #1/2/2027#", "Boolean:True"},
    {"a day that does not exist is no date", "r = IsDate(\"2/30/2027\") & IsDate(\"2/28/2027\")",
     "String:FalseTrue"},
};

const LanguageCase kNamedArguments[] = {
    {"by name in any order", "Function Box(w, h)\nBox = w & \"x\" & h\nEnd Function\nr = Box(h:=2, w:=3)",
     "String:3x2"},
    {"position first, then names", "Function Box(w, h)\nBox = w & \"x\" & h\nEnd Function\nr = Box(3, h:=4)",
     "String:3x4"},
    {"call statement", "Sub P(a, b)\nr = a - b\nEnd Sub\nDim r\nP b:=1, a:=5", "Integer:4"},
    {"named byref argument", "Sub SetTo(target, v)\ntarget = v\nEnd Sub\nDim r\nSetTo v:=6, target:=r", "Integer:6"},
};

const LanguageCase kRandom[] = {
    {"rnd is a single in [0, 1)", "x = Rnd\nr = TypeName(x) & (x >= 0) & (x < 1)", "String:SingleTrueTrue"},
    {"rnd 0 repeats the last number", "a = Rnd\nr = (Rnd(0) = a) And (Rnd <> a)", "Boolean:True"},
    {"a negative argument starts the same sequence",
     "x = Rnd(-3)\na = Rnd\nb = Rnd\nx = Rnd(-3)\nr = (Rnd = a) And (Rnd = b)", "Boolean:True"},
    {"randomize with a seed repeats",
     "x = Rnd(-1)\nRandomize 42\na = Rnd\nx = Rnd(-1)\nRandomize 42\nr = (Rnd = a)", "Boolean:True"},
};

const LanguageCase kArrays[] = {
    {"redim preserve grows the first dimension",
     "ReDim g(1, 1)\ng(1, 1) = \"d\" : g(0, 1) = \"b\"\nReDim Preserve g(2, 1)\ng(2, 0) = \"e\"\n"
     "r = g(0, 1) & g(1, 1) & g(2, 0) & UBound(g, 1)",
     "String:bde2"},
    {"redim preserve shrinks both", "ReDim g(2, 2)\ng(2, 2) = \"x\" : g(1, 1) = \"y\"\nReDim Preserve g(1, 1)\n"
     "r = g(1, 1) & UBound(g, 1) & UBound(g, 2)",
     "String:y11"},
    {"redim preserve keeps three dimensions", "ReDim g(1, 1, 1)\ng(1, 0, 1) = 5\nReDim Preserve g(1, 2, 3)\nr = g(1, 0, 1)",
     "Integer:5"},
    {"array element by reference", "Sub Inc(x)\nx = x + 1\nEnd Sub\na = Array(1, 2)\nInc a(1)\nr = a(0) & a(1)",
     "String:13"},
    {"array element in a function call", "Function Inc(x)\nx = x + 1\nInc = x\nEnd Function\nDim a(1)\na(0) = 4\n"
     "y = Inc(a(0))\nr = a(0) & y",
     "String:55"},
    {"by value leaves the element", "Sub Inc(ByVal x)\nx = x + 1\nEnd Sub\na = Array(1, 2)\nInc a(1)\nr = a(1)",
     "Integer:2"},
    {"element gone by a redim inside the call", "Sub Grow(x)\nReDim a(0)\nx = 9\nEnd Sub\nReDim a(3)\nGrow a(3)\n"
     "r = UBound(a) & IsEmpty(a(0))",
     "String:0True"},
};

} // namespace

TEST(VBScriptLanguage, Classes)
{
    RunCases(kClasses, std::size(kClasses));
}

TEST(VBScriptLanguage, EvalAndExecute)
{
    RunCases(kCodeText, std::size(kCodeText));
}

TEST(VBScriptLanguage, DateLiterals)
{
    RunCases(kDates, std::size(kDates));
}

TEST(VBScriptLanguage, NamedArguments)
{
    RunCases(kNamedArguments, std::size(kNamedArguments));
}

TEST(VBScriptLanguage, RandomNumbers)
{
    RunCases(kRandom, std::size(kRandom));
}

TEST(VBScriptLanguage, ArraysResizedAndPassedByReference)
{
    RunCases(kArrays, std::size(kArrays));
}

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
