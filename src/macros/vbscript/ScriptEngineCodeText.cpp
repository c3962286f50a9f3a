// Code given to a running script as text: Eval (an expression), Execute
// (statements where the call stands, its locals and the object of a
// method in reach) and ExecuteGlobal (statements at module level). The
// procedures and classes the text defines join the script's own. An error
// inside the text is reported at the line of the call.

#include "macros/vbscript/ScriptConversions.h"
#include "macros/vbscript/ScriptEnginePrivate.h"
#include "macros/vbscript/ScriptParser.h"

#include <memory>
#include <utility>

namespace orvia::vbscript {

namespace {

enum class CodeTextKind
{
    None,
    Eval,
    Execute,
    ExecuteGlobal,
};

CodeTextKind CodeTextKindOf(const QString& lower)
{
    if (lower == QLatin1String("eval"))
        return CodeTextKind::Eval;
    if (lower == QLatin1String("execute"))
        return CodeTextKind::Execute;
    if (lower == QLatin1String("executeglobal"))
        return CodeTextKind::ExecuteGlobal;
    return CodeTextKind::None;
}

// The failure as the calling statement reports it: at its own line.
[[noreturn]] void RethrowAtCall(ScriptFailure& failure)
{
    failure.located = false;
    failure.sourceText.clear();
    throw;
}

} // namespace

bool ScriptEngine::Private::IsCodeRunner(const QString& lower, const Frame&)
{
    return CodeTextKindOf(lower) != CodeTextKind::None;
}

ScriptValue ScriptEngine::Private::RunCodeText(const QString& lower, const QString& name,
                                               const std::vector<ExpressionPtr>& arguments, Frame& frame)
{
    const CodeTextKind kind = CodeTextKindOf(lower);
    // Text that runs text again is as deep as procedures calling each other.
    CallDepthGuard guard(callDepth);
    if (arguments.size() != 1 || arguments.front()->kind == ExpressionKind::Missing)
        ThrowRuntimeError(kErrWrongArguments, name);
    const ScriptValue given = EvaluateScalar(*arguments.front(), frame);
    if (given.IsNull())
        ThrowRuntimeError(kErrInvalidNull, name);
    const QString text = ToText(given);
    // Parsing costs as much as making the text did.
    ChargeText(given);
    auto unit = std::make_shared<SourceUnit>();
    ScriptFailure failure;
    if (kind == CodeTextKind::Eval) {
        if (!ScriptParser::Parse(QStringLiteral("[value] = ") + text, unit.get(), &failure)) {
            failure.located = false;
            throw failure;
        }
        if (unit->statements.size() != 1 || unit->statements.front()->kind != StatementKind::Assign
            || !unit->procedures.empty() || !unit->classes.empty()) {
            ThrowRuntimeError(kErrSyntax, name);
        }
        try {
            return Evaluate(*unit->statements.front()->value, frame);
        } catch (ScriptFailure& raised) {
            RethrowAtCall(raised);
        }
    }
    if (!ScriptParser::Parse(text, unit.get(), &failure)) {
        failure.located = false;
        throw failure;
    }
    if (!unit->procedures.empty() || !unit->classes.empty()) {
        units.push_back(unit);
        RegisterUnit(*unit);
    }
    try {
        if (kind == CodeTextKind::ExecuteGlobal) {
            Frame global;
            global.unit = unit.get();
            ExecuteBlock(unit->statements, global);
        } else {
            // The text runs in the caller's frame, with its own lines for Option Explicit.
            const SourceUnit* callerUnit = frame.unit;
            frame.unit = unit.get();
            try {
                ExecuteBlock(unit->statements, frame);
            } catch (...) {
                frame.unit = callerUnit;
                throw;
            }
            frame.unit = callerUnit;
        }
    } catch (ScriptFailure& raised) {
        RethrowAtCall(raised);
    }
    return ScriptValue();
}

} // namespace orvia::vbscript
