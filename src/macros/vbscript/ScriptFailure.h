#pragma once

// ScriptFailure: an error raised while a script is parsed or runs, thrown as
// a C++ exception inside the interpreter and caught by the statement that
// handles it (On Error Resume Next) or by the engine's entry point, which
// turns it into the engine's last error.

#include "macros/vbscript/ScriptEngine.h"
#include "platform/dispatch/HResult.h"

#include <QString>

#include <cstdint>

namespace orvia::vbscript {

struct SourceUnit;

struct ScriptFailure
{
    HRESULT code = S_OK;      // ScriptErrorCode(number) for a language error, else a host's code
    int32_t number = 0;       // Err.Number
    QString description;
    QString source;
    // Neither On Error Resume Next nor a handler stops it (an interrupt, the step budget).
    bool fatal = false;
    // Where it happened; set by the innermost statement that sees it.
    bool located = false;
    int32_t line = 0;
    int32_t column = 0;
    QString sourceText;

    // Sets the line and its text from the unit's lines.
    void Locate(const SourceUnit& unit, int32_t atLine);
};

// The source of the interpreter's own errors.
QString RuntimeErrorSource();
QString CompileErrorSource();

// The text of language error `number` ("Type mismatch" for 13); empty for a
// number the language does not name.
QString LanguageErrorText(uint16_t number);

// A runtime error `number` with its text, followed by ": 'name'" when a name is given.
ScriptFailure RuntimeError(uint16_t number, const QString& name = QString());
[[noreturn]] void ThrowRuntimeError(uint16_t number, const QString& name = QString());

// Language error numbers used across the interpreter.
enum ScriptErrorNumber : uint16_t
{
    kErrInvalidCall = 5,
    kErrOverflow = 6,
    kErrOutOfMemory = 7,
    kErrSubscript = 9,
    kErrFixedArray = 10,
    kErrDivisionByZero = 11,
    kErrTypeMismatch = 13,
    kErrOutOfStack = 28,
    kErrUndefinedProcedure = 35,
    kErrObjectNotSet = 91,
    kErrInvalidNull = 94,
    kErrObjectRequired = 424,
    kErrNoMember = 438,
    kErrWrongArguments = 450,
    kErrNotCollection = 451,
    kErrArgumentNotOptional = 449,
    kErrNamedArgumentNotFound = 448,
    kErrClassNotDefined = 506,
    kErrUndefinedVariable = 500,
    kErrIllegalAssignment = 501,
    kErrSyntax = 1002,
};

} // namespace orvia::vbscript
