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
#include <unordered_set>
#include <vector>

namespace orvia {

class CDispatchObject;
struct DispatchError;
struct DispatchMember;

namespace vbscript {

class CScriptClassObject;
class CScriptErrObject;
struct ScriptArrayData;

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
    CScriptClassObject* instance = nullptr; // Me in a method of a class
    ScriptValue self;                     // holds the instance while its method runs
};

// An array element passed to a procedure by reference: the procedure works
// on `value`, which goes back into the element when the call returns (if
// the array still has it).
struct ElementReference
{
    Variable* array = nullptr;
    std::vector<ScriptValue> indexes;
    ScriptValue value;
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
    // Makes the unit's procedures and classes known (a later one of a name replaces the earlier).
    void RegisterUnit(const SourceUnit& unit);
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
    // The array `Dim a(n, m)` makes (fixed in size), or a dynamic one for `Dim a()`.
    ScriptValue DeclaredArray(const Declaration& declaration, Frame& frame);
    // ReDim Preserve: the old elements into the array of new bounds, by their indexes.
    void CopyKeptElements(const ScriptArrayData& old, ScriptArrayData* resized);
    void EraseArrays(const Statement& statement, Frame& frame);
    void DefineConstants(const Statement& statement, Frame& frame);
    Flow RunFor(const Statement& statement, Frame& frame);
    // Runs a For or For Each body once: true with *flow when the loop ends there.
    bool ForTurnEnds(const Statement& statement, Frame& frame, Flow* flow);
    Flow RunForEach(const Statement& statement, Frame& frame);
    // For Each over a host collection, through its enumerator.
    Flow RunForEachItem(const Statement& statement, const ScriptValue& collection, Frame& frame);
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
    // A call's arguments; a named one is refused (a host member or built-in has no names).
    std::vector<ScriptValue> EvaluateArguments(const Expression& call, Frame& frame);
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
    // `call`'s arguments (by position or by name) go into the parameters;
    // a Property Let or Set gets `*assigned` as its last one.
    ScriptValue CallProcedure(const Procedure& procedure, const Expression& call, Frame& caller,
                              CScriptClassObject* instance = nullptr, const ScriptValue* assigned = nullptr);
    ScriptValue CallProcedureWith(const Procedure& procedure, std::vector<ScriptValue> values,
                                  std::vector<ScriptValue*> references, CScriptClassObject* instance = nullptr);
    const Procedure* FindProcedure(const QString& lower) const;
    // The method of the running method's class that a bare name calls.
    const Procedure* FindOwnMethod(const QString& lower, const Frame& frame) const;
    // Names given by "name:=": the argument of each parameter position.
    std::vector<const Expression*> ArgumentsInOrder(const Procedure& procedure, const Expression& call,
                                                    size_t parameterCount) const;
    // Evaluates the indexes of an array element argument, to pass it by reference.
    bool TakeElementReference(const Expression& argument, Frame& caller, ElementReference* reference);
    void WriteBackElement(ElementReference& reference);

    // Classes (ScriptEngineClasses.cpp).
    ScriptValue NewInstance(const Expression& expression, Frame& frame);
    static CScriptClassObject* InstanceOf(const ScriptValue& value);
    // obj.name(arguments) read, called as a statement, or assigned.
    ScriptValue ReadInstanceMember(CScriptClassObject* instance, const Expression& member, Frame& frame);
    void CallInstanceMember(CScriptClassObject* instance, const Expression& member, Frame& frame);
    void AssignInstanceMember(CScriptClassObject* instance, const Expression& member, ScriptValue value,
                              Frame& frame, bool isSet);
    // The object's default member with these arguments (Property Get, Function).
    ScriptValue ReadInstanceDefault(CScriptClassObject* instance, std::vector<ScriptValue> arguments);
    // "Name = value" inside a method, where Name is a Property Let or Set of the class.
    bool AssignOwnProperty(const Expression& target, const ScriptValue& value, Frame& frame, bool isSet);
    void RunTerminations();
    // Runs the Class_Terminate of objects let go outside any call.
    void FlushTerminations();

    // Eval, Execute and ExecuteGlobal: code given as text, run where the call stands.
    bool IsCodeRunner(const QString& lower, const Frame& frame);
    ScriptValue RunCodeText(const QString& lower, const QString& name, const std::vector<ExpressionPtr>& arguments,
                            Frame& frame);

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

    // Script procedures, methods and code run from text inside one another:
    // "Out of stack space" beyond this many.
    struct CallDepthGuard
    {
        static constexpr int kMaxCallDepth = 200;
        explicit CallDepthGuard(int& depth) : m_depth(depth)
        {
            if (++m_depth > kMaxCallDepth) {
                --m_depth;
                ThrowRuntimeError(kErrOutOfStack);
            }
        }
        ~CallDepthGuard() { --m_depth; }
        CallDepthGuard(const CallDepthGuard&) = delete;
        CallDepthGuard& operator=(const CallDepthGuard&) = delete;
        int& m_depth;
    };

    std::vector<NamedItem> items;
    std::vector<std::shared_ptr<SourceUnit>> units;
    std::unordered_map<QString, const Procedure*, NameHash> procedures;
    std::unordered_map<QString, const ScriptClass*, NameHash> classes;
    // Objects of the script's classes keep the unit that defines them: by these.
    std::unordered_map<const ScriptClass*, std::shared_ptr<const SourceUnit>> classUnits;
    // Lives as long as the engine: its objects ask it whether the engine is there.
    std::shared_ptr<int> aliveToken = std::make_shared<int>(0);
    std::vector<CScriptClassObject*> pendingTerminations;
    // Every object of the script's classes that exists (each adds and removes itself).
    std::unordered_set<CScriptClassObject*> liveInstances;
    // Rnd's generator: the 24-bit state and the last number it gave.
    uint32_t randomState = 0x50000u;
    std::vector<const Procedure*> procedureOrder;
    VariableMap globals;
    CScriptErrObject* err = nullptr; // one reference

    // What a Reset during a call took away, kept until the outermost call ends.
    struct Retired
    {
        std::vector<std::shared_ptr<SourceUnit>> units;
        std::vector<VariableMap> globals;
        std::vector<NamedItem> items;
        // The script's objects at the Reset: their fields go too, so that
        // objects holding one another are let go.
        std::vector<ScriptValue> instances;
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
