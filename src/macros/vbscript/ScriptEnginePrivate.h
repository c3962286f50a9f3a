#pragma once

// The state of ScriptEngine and its interpreter: the named items, the added
// code with its procedures, the script's global variables, the call frames,
// the Err object, the interrupt request and the step budget. Only the files
// of this folder include it.

#include "macros/vbscript/ScriptEngine.h"
#include "macros/vbscript/ScriptFailure.h"
#include "macros/vbscript/SyntaxTree.h"

#include <QHashFunctions>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace orvia {

class CDispatchObject;
struct DispatchError;
struct DispatchMember;

namespace vbscript {

class CScriptErrObject;

struct NameHash
{
    size_t operator()(const QString& name) const noexcept { return qHash(name); }
};

// A variable: its own value, or the caller's variable a ByRef parameter names.
struct Variable
{
    ScriptValue value;
    ScriptValue* reference = nullptr;
    bool isConstant = false;

    ScriptValue& Get() { return reference ? *reference : value; }
};

// Node-based: a variable keeps its address while others come and go.
using VariableMap = std::unordered_map<QString, Variable, NameHash>;

// One running procedure, or the module level of a unit.
struct Frame
{
    const Procedure* procedure = nullptr; // null at module level
    const SourceUnit* unit = nullptr;
    VariableMap locals;                   // a procedure's parameters, Dims and implicit variables
    bool resumeNext = false;              // On Error Resume Next
    std::vector<ScriptValue> withObjects; // the open With blocks, innermost last
};

enum class Flow
{
    Normal,
    ExitFor,
    ExitDo,
    ExitProcedure,
};

struct NamedItem
{
    QString name;
    QString lower;
    CDispatchObject* object = nullptr; // holds one reference
    bool globalMembers = false;
};

struct ScriptEngine::Private
{
    Private();
    ~Private();

    // Entry points: each runs `body` as one call into the engine and answers
    // its HRESULT, the failure kept as the last error.
    template <class Body>
    HRESULT Enter(Body&& body);
    void BeginOutermost();
    void EndCall();
    void KeepError(const ScriptFailure& failure);
    void ReleaseRetired();
    void RetireEverything();

    // Code.
    // Parses, keeps and runs the text; *added (may be null) names the kept unit.
    void AddUnit(const QString& text, const SourceUnit** added);
    void DropUnitWithoutProcedures(const SourceUnit* added);
    void RunUnit(const SourceUnit& unit);

    // Statements (ScriptEngineStatements.cpp).
    Flow ExecuteBlock(const Block& block, Frame& frame);
    Flow ExecuteStatement(const Statement& statement, Frame& frame);
    Flow Dispatch(const Statement& statement, Frame& frame);
    void Assign(const Expression& target, ScriptValue value, Frame& frame, bool isSet);
    void CallStatement(const Expression& target, Frame& frame);
    void Declare(const Statement& statement, Frame& frame);
    void Redimension(const Statement& statement, Frame& frame);
    void EraseArrays(const Statement& statement, Frame& frame);
    void DefineConstants(const Statement& statement, Frame& frame);
    Flow RunFor(const Statement& statement, Frame& frame);
    Flow RunForEach(const Statement& statement, Frame& frame);
    Flow RunDo(const Statement& statement, Frame& frame);
    Flow RunSelect(const Statement& statement, Frame& frame);
    bool CaseMatches(const CaseClause& clause, const ScriptValue& subject, Frame& frame);

    // Expressions (ScriptEngineExpressions.cpp).
    ScriptValue Evaluate(const Expression& expression, Frame& frame);
    // The value with objects read through their default member.
    ScriptValue EvaluateScalar(const Expression& expression, Frame& frame);
    bool EvaluateCondition(const Expression& expression, Frame& frame);
    ScriptValue EvaluateName(const Expression& expression, Frame& frame);
    ScriptValue EvaluateMember(const Expression& expression, Frame& frame);
    ScriptValue BaseObject(const Expression& expression, Frame& frame);
    std::vector<ScriptValue> EvaluateArguments(const std::vector<ExpressionPtr>& arguments, Frame& frame);
    ScriptValue IndexValue(const ScriptValue& value, std::vector<ScriptValue> arguments, const QString& name);
    ScriptValue* ElementOf(ScriptValue& array, const std::vector<ScriptValue>& indexes);
    Variable* FindVariable(const QString& lower, Frame& frame);
    Variable& EnsureVariable(const QString& name, const QString& lower, Frame& frame);
    Variable& DeclareHere(const QString& lower, Frame& frame);
    // Under Option Explicit a name nobody declared is "Variable is undefined".
    void RequireDeclared(const QString& name, const Frame& frame) const;
    const NamedItem* FindItem(const QString& lower) const;
    // The global-members item with a member of that name, and its id.
    const NamedItem* FindGlobalMember(const QString& name, int32_t* id) const;
    ScriptValue ReadDefault(const ScriptValue& value);

    // Procedures.
    ScriptValue CallProcedure(const Procedure& procedure, const std::vector<ExpressionPtr>& arguments, Frame& caller);
    ScriptValue CallProcedureWith(const Procedure& procedure, std::vector<ScriptValue> values,
                                  std::vector<ScriptValue*> references);
    const Procedure* FindProcedure(const QString& lower) const;

    // Host calls (ScriptEngineHost.cpp).
    ScriptValue Invoke(CDispatchObject* object, int32_t id, const QString& name, uint16_t flags,
                       std::vector<ScriptValue> arguments, std::vector<ScriptValue*> references = {});
    ScriptValue InvokeByName(CDispatchObject* object, const QString& name, uint16_t flags,
                             std::vector<ScriptValue> arguments, std::vector<ScriptValue*> references = {});
    // "obj.Name args" as a statement: a property with one argument more than
    // its indexes is put, anything else called.
    void CallMemberStatement(CDispatchObject* object, const QString& name, std::vector<ScriptValue> arguments,
                             std::vector<ScriptValue*> references);
    // Puts `value` into the member; a member without a setter whose value is
    // an object gets the value into that object's default member.
    void PutMember(CDispatchObject* object, int32_t id, const QString& name, std::vector<ScriptValue> indexes,
                   ScriptValue value);
    [[noreturn]] void ThrowHostFailure(CDispatchObject* object, HRESULT hr, const DispatchError& error,
                                       const QString& name);

    // Built-in functions and constants (ScriptBuiltins.cpp).
    bool IsBuiltin(const QString& lower) const;
    ScriptValue CallBuiltin(const QString& lower, const QString& name, std::vector<ScriptValue> arguments);
    ScriptValue MessageBox(const std::vector<ScriptValue>& arguments);

    // Steps and interrupts.
    void Step()
    {
        if (interrupted.load(std::memory_order_relaxed))
            ThrowInterrupt();
        if (stepBudget != 0 && ++stepsTaken > stepBudget)
            ThrowBudget();
    }
    // Under a step budget the texts and arrays a script makes count too: a
    // step for each 1024 characters and each 64 elements, so that a budget
    // also bounds the memory one call may fill.
    static constexpr size_t kCharactersPerStep = 1024;
    static constexpr size_t kElementsPerStep = 64;
    void ChargeText(const ScriptValue& value)
    {
        if (stepBudget != 0 && value.IsText())
            Charge(static_cast<size_t>(value.TextValue().size()) / kCharactersPerStep);
    }
    void Charge(size_t steps)
    {
        if (stepBudget != 0 && (stepsTaken += steps) > stepBudget)
            ThrowBudget();
    }
    void CheckInterrupt()
    {
        if (interrupted.load(std::memory_order_relaxed))
            ThrowInterrupt();
    }
    [[noreturn]] void ThrowInterrupt();
    [[noreturn]] void ThrowBudget();

    // Statements and expressions running inside one another, across calls:
    // "Out of stack space" before the thread's stack runs out.
    struct NestingGuard
    {
        static constexpr int kMaxNesting = 2000;
        explicit NestingGuard(Private& engine) : m_engine(engine)
        {
            if (++m_engine.nesting > kMaxNesting) {
                --m_engine.nesting;
                ThrowRuntimeError(kErrOutOfStack);
            }
        }
        ~NestingGuard() { --m_engine.nesting; }
        NestingGuard(const NestingGuard&) = delete;
        NestingGuard& operator=(const NestingGuard&) = delete;
        Private& m_engine;
    };

    std::vector<NamedItem> items;
    std::vector<std::unique_ptr<SourceUnit>> units;
    std::unordered_map<QString, const Procedure*, NameHash> procedures;
    std::vector<const Procedure*> procedureOrder;
    VariableMap globals;
    CScriptErrObject* err = nullptr; // one reference

    // What a Reset during a call took away, kept until the outermost call ends.
    struct Retired
    {
        std::vector<std::unique_ptr<SourceUnit>> units;
        std::vector<VariableMap> globals;
        std::vector<NamedItem> items;
    };
    Retired retired;

    ScriptError error;
    int depth = 0;      // calls into the engine in progress
    int callDepth = 0;  // script procedure calls in progress
    int nesting = 0;    // NestingGuard's count

    std::atomic<bool> interrupted{false};
    mutable std::mutex interruptLock; // guards interruptCode and interruptText
    HRESULT interruptCode = S_OK;
    QString interruptText;

    uint64_t stepBudget = 0;
    uint64_t stepsTaken = 0;
};

template <class Body>
HRESULT ScriptEngine::Private::Enter(Body&& body)
{
    if (depth == 0)
        BeginOutermost();
    ++depth;
    HRESULT result = S_OK;
    try {
        body();
    } catch (const ScriptFailure& failure) {
        KeepError(failure);
        result = failure.code;
    } catch (const std::bad_alloc&) {
        const ScriptFailure failure = RuntimeError(kErrOutOfMemory);
        KeepError(failure);
        result = failure.code;
    } catch (...) {
        // Nothing of the interpreter throws anything else; should a library
        // do, the call still ends as a failure and the engine stays usable.
        ScriptFailure failure;
        failure.code = E_UNEXPECTED;
        failure.number = E_UNEXPECTED;
        failure.description = QStringLiteral("Unexpected error inside the script engine");
        failure.source = RuntimeErrorSource();
        KeepError(failure);
        result = failure.code;
    }
    EndCall();
    return result;
}

} // namespace vbscript
} // namespace orvia
