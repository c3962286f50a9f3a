#pragma once

// ScriptEngine: the interpreter of the macro language (VBScript) that every
// macro runs in. The script site drives it: it adds the objects scripts see
// by name, adds the code of the macro documents, executes one statement at a
// time, lists the procedures, resets, and reads the last error with its
// 1-based line. Scripts reach objects only through the dispatch layer
// (CDispatchObject); the engine creates, opens and starts nothing itself.
//
// Errors: a failing call answers an HRESULT and leaves the error in
// LastError(). A language error n (13 "Type mismatch") answers
// ScriptErrorCode(n) (0x800A0000 | n); an error a host member raised
// (CDispatchException, DISP_E_EXCEPTION) answers the member's own code
// (0xA001F104 "Macros Exiting") with its text as the description. The line
// is the line of the failing statement in the text it came in (the code
// added with AddCode that defines the running procedure, or the statement
// text itself), counted from 1.
//
// Interrupt: Interrupt() may be called from any thread; the running
// statement stops with the given error at the next statement boundary or as
// soon as the host call it is in returns. The request stays until the next
// top-level AddCode, ExecuteStatement, Evaluate or Run begins, or until
// ClearInterrupt().
//
// Re-entry: a host call may run code of the same engine (a member that adds
// code or executes a statement while a statement runs); the inner call uses
// the same globals and reports its own error.
//
// One thread: apart from Interrupt() and IsInterrupted(), the engine is used
// from the thread that runs macros (the user-interface thread).
//
// MsgBox asks the process's prompt service, which closes the prompts of a
// thread whose macro is being stopped (CloseThreadPrompts).

#include "platform/dispatch/HResult.h"
#include "platform/dispatch/Variant.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace orvia {

class CDispatchObject;

namespace vbscript {

// The HRESULT of language error `number` (0x800A0000 | number).
constexpr HRESULT ScriptErrorCode(uint16_t number)
{
    return static_cast<HRESULT>(0x800A0000u | number);
}

// The answer when the step budget ran out (a script that does not end).
constexpr HRESULT kStepBudgetExceeded = E_ABORT;

struct ScriptError
{
    HRESULT code = S_OK;     // what the failing call answered
    int32_t number = 0;      // Err.Number as scripts see it: n for a language error, else `code`
    QString description;     // "Type mismatch: 'Foo'", or a host member's text
    QString source;          // "Microsoft VBScript runtime error", "... compilation error", or the host's
    QString sourceText;      // the text of the failing line
    int32_t line = 0;        // 1-based; 0 when no line applies
    int32_t column = 0;      // 0-based, as far as known
};

struct ScriptProcedure
{
    QString name;
    int32_t argumentCount = 0;
    bool hasReturnValue = false; // a Function (a Sub has none)
};

class ScriptEngine
{
public:
    ScriptEngine();
    ~ScriptEngine();
    ScriptEngine(const ScriptEngine&) = delete;
    ScriptEngine& operator=(const ScriptEngine&) = delete;

    // Makes `object` visible to scripts as `name` (the engine holds a
    // reference until Reset or its end). With `globalMembers` the object's
    // members are reached by their own names too ("Status" for
    // "Orvia.Status"), after the script's own names. E_INVALIDARG for an
    // empty name or a null object; a second item of the same name replaces
    // the first.
    HRESULT AddNamedItem(const QString& name, CDispatchObject* object, bool globalMembers);
    // Parses `code` and adds its procedures and module-level declarations,
    // then runs its module-level statements. A syntax error adds nothing.
    HRESULT AddCode(const QString& code);
    // Parses and runs `statement` (one or more lines) at module level.
    HRESULT ExecuteStatement(const QString& statement);
    // Evaluates one expression.
    HRESULT Evaluate(const QString& expression, Variant* result);
    // Calls the procedure `name` with `arguments`; a Function's value goes to
    // *result (may be null). ScriptErrorCode(13) for an unknown name (the
    // error text "Type mismatch: 'name'"), ScriptErrorCode(450) for a wrong
    // argument count.
    HRESULT Run(const QString& name, std::vector<Variant> arguments, Variant* result);
    // Forgets all code, variables and named items (their references go back).
    void Reset();

    // The procedures the added code defines, in the order they were added.
    std::vector<ScriptProcedure> Procedures() const;
    bool HasProcedure(const QString& name) const;

    // The error of the last failing call; code S_OK when none failed since ClearError.
    const ScriptError& LastError() const;
    void ClearError();

    // Asks the running statement to stop with `code` and `description`
    // (any thread).
    void Interrupt(HRESULT code, const QString& description);
    void ClearInterrupt();
    bool IsInterrupted() const;
    // Whether a statement, a call or code added is running now (nesting depth > 0).
    bool IsRunning() const;

    // The most statements and loop turns one top-level call may take before
    // it fails with kStepBudgetExceeded (the texts and arrays it makes count
    // too: a step per 1024 characters, per 64 elements); 0 (the default)
    // sets no limit.
    void SetStepBudget(uint64_t steps);

    // The interpreter's state, in ScriptEnginePrivate.h (its own folder only).
    struct Private;

private:
    std::unique_ptr<Private> d;
};

} // namespace vbscript
} // namespace orvia
