#include "macros/vbscript/ScriptFailure.h"

#include "macros/vbscript/ScriptEngine.h"
#include "macros/vbscript/SyntaxTree.h"

namespace orvia::vbscript {

namespace {

struct LanguageErrorRow
{
    uint16_t number;
    const char* text;
};

constexpr LanguageErrorRow kLanguageErrors[] = {
    {5, "Invalid procedure call or argument"},
    {6, "Overflow"},
    {7, "Out of memory"},
    {9, "Subscript out of range"},
    {10, "This array is fixed or temporarily locked"},
    {11, "Division by zero"},
    {13, "Type mismatch"},
    {28, "Out of stack space"},
    {35, "Sub or Function not defined"},
    {91, "Object variable not set"},
    {92, "For loop not initialized"},
    {94, "Invalid use of Null"},
    {424, "Object required"},
    {438, "Object doesn't support this property or method"},
    {448, "Named argument not found"},
    {449, "Argument not optional"},
    {450, "Wrong number of arguments or invalid property assignment"},
    {451, "Object not a collection"},
    {500, "Variable is undefined"},
    {501, "Illegal assignment"},
    {506, "Class not defined"},
    {1002, "Syntax error"},
    {1003, "Expected ':'"},
    {1005, "Expected '('"},
    {1006, "Expected ')'"},
    {1010, "Expected identifier"},
    {1011, "Expected '='"},
    {1012, "Expected 'If'"},
    {1013, "Expected 'To'"},
    {1014, "Expected 'End'"},
    {1015, "Expected 'Function'"},
    {1016, "Expected 'Sub'"},
    {1017, "Expected 'Then'"},
    {1018, "Expected 'Wend'"},
    {1019, "Expected 'Loop'"},
    {1020, "Expected 'Next'"},
    {1021, "Expected 'Case'"},
    {1022, "Expected 'Select'"},
    {1023, "Expected expression"},
    {1024, "Expected statement"},
    {1025, "Expected end of statement"},
    {1026, "Expected integer constant"},
    {1027, "Expected 'While', 'Until' or end of statement"},
    {1029, "Expected 'With'"},
    {1033, "Unterminated string constant"},
    {1034, "Expected 'Class'"},
    {1035, "Expected 'Property'"},
    {1036, "Expected 'Get', 'Let' or 'Set'"},
    {1041, "Name redefined"},
    {1045, "Expected literal constant"},
    {1047, "Expression too complex"},
    {1048, "Expected named argument"},
};

} // namespace

void ScriptFailure::Locate(const SourceUnit& unit, int32_t atLine)
{
    located = true;
    line = atLine;
    if (atLine >= 1 && atLine <= unit.lines.size())
        sourceText = unit.lines.at(atLine - 1);
}

QString RuntimeErrorSource()
{
    return QStringLiteral("VBScript runtime error");
}

QString CompileErrorSource()
{
    return QStringLiteral("VBScript compilation error");
}

QString LanguageErrorText(uint16_t number)
{
    for (const LanguageErrorRow& row : kLanguageErrors) {
        if (row.number == number)
            return QString::fromLatin1(row.text);
    }
    return QString();
}

ScriptFailure RuntimeError(uint16_t number, const QString& name)
{
    ScriptFailure failure;
    failure.code = ScriptErrorCode(number);
    failure.number = number;
    failure.description = LanguageErrorText(number);
    if (failure.description.isEmpty())
        failure.description = QStringLiteral("Unknown runtime error");
    if (!name.isEmpty())
        failure.description += QStringLiteral(": '") + name + QLatin1Char('\'');
    failure.source = RuntimeErrorSource();
    return failure;
}

void ThrowRuntimeError(uint16_t number, const QString& name)
{
    throw RuntimeError(number, name);
}

} // namespace orvia::vbscript
