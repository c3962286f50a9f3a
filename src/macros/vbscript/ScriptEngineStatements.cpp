// The statements of the interpreter: blocks, assignments, calls,
// declarations, branches and loops, with On Error Resume Next.

#include "macros/vbscript/ScriptArray.h"
#include "macros/vbscript/ScriptClassObject.h"
#include "macros/vbscript/ScriptConversions.h"
#include "macros/vbscript/ScriptEnginePrivate.h"
#include "macros/vbscript/ScriptErrObject.h"
#include "platform/dispatch/DispatchEnumerator.h"
#include "platform/dispatch/DispatchObject.h"

#include <limits>
#include <utility>

namespace orvia::vbscript {

namespace {

// The most elements one array may have (a larger ReDim is "Out of memory").
constexpr int64_t kMaxArrayElements = int64_t{1} << 20;

// Closes a With block also when its body fails.
struct WithScope
{
    WithScope(Frame& frame, ScriptValue object) : m_frame(frame) { m_frame.withObjects.push_back(std::move(object)); }
    ~WithScope() { m_frame.withObjects.pop_back(); }
    WithScope(const WithScope&) = delete;
    WithScope& operator=(const WithScope&) = delete;
    Frame& m_frame;
};

} // namespace

Flow ScriptEngine::Private::ExecuteBlock(const Block& block, Frame& frame)
{
    for (const auto& statement : block) {
        const Flow flow = ExecuteStatement(*statement, frame);
        if (flow != Flow::Normal)
            return flow;
    }
    return Flow::Normal;
}

Flow ScriptEngine::Private::ExecuteStatement(const Statement& statement, Frame& frame)
{
    try {
        Step();
        const NestingGuard nesting(*this);
        const Flow flow = Dispatch(statement, frame);
        if (!pendingTerminations.empty())
            RunTerminations();
        return flow;
    } catch (ScriptFailure& failure) {
        if (!failure.located && frame.unit)
            failure.Locate(*frame.unit, statement.line);
        if (frame.resumeNext && !failure.fatal) {
            err->Set(failure.number, failure.description, failure.source);
            return Flow::Normal;
        }
        throw;
    }
}

Flow ScriptEngine::Private::Dispatch(const Statement& statement, Frame& frame)
{
    switch (statement.kind) {
    case StatementKind::Assign:
        Assign(*statement.target, EvaluateScalar(*statement.value, frame), frame, false);
        return Flow::Normal;
    case StatementKind::Set: {
        ScriptValue value = Evaluate(*statement.value, frame);
        if (!value.IsObject())
            ThrowRuntimeError(kErrObjectRequired, statement.value->name);
        Assign(*statement.target, std::move(value), frame, true);
        return Flow::Normal;
    }
    case StatementKind::Call:
        CallStatement(*statement.target, frame);
        return Flow::Normal;
    case StatementKind::Dim:
        Declare(statement, frame);
        return Flow::Normal;
    case StatementKind::ReDim:
        Redimension(statement, frame);
        return Flow::Normal;
    case StatementKind::Erase:
        EraseArrays(statement, frame);
        return Flow::Normal;
    case StatementKind::Const:
        DefineConstants(statement, frame);
        return Flow::Normal;
    case StatementKind::If:
        for (const Branch& branch : statement.branches) {
            if (!branch.condition || EvaluateCondition(*branch.condition, frame))
                return ExecuteBlock(branch.body, frame);
        }
        return Flow::Normal;
    case StatementKind::Select:
        return RunSelect(statement, frame);
    case StatementKind::For:
        return RunFor(statement, frame);
    case StatementKind::ForEach:
        return RunForEach(statement, frame);
    case StatementKind::Do:
    case StatementKind::While:
        return RunDo(statement, frame);
    case StatementKind::With: {
        WithScope scope(frame, Evaluate(*statement.value, frame));
        return ExecuteBlock(statement.body, frame);
    }
    case StatementKind::Exit:
        switch (statement.exit) {
        case ExitKind::For:
            return Flow::ExitFor;
        case ExitKind::Do:
            return Flow::ExitDo;
        default:
            return Flow::ExitProcedure;
        }
    case StatementKind::OnErrorResumeNext:
        frame.resumeNext = true;
        err->Clear();
        return Flow::Normal;
    case StatementKind::OnErrorGoToZero:
        frame.resumeNext = false;
        err->Clear();
        return Flow::Normal;
    }
    return Flow::Normal;
}

void ScriptEngine::Private::Assign(const Expression& target, ScriptValue value, Frame& frame, bool isSet)
{
    switch (target.kind) {
    case ExpressionKind::Name: {
        Variable* variable = FindVariable(target.lower, frame);
        if (!variable && AssignOwnProperty(target, value, frame, isSet))
            return;
        if (!target.hasArguments) {
            if (variable) {
                if (variable->isConstant)
                    ThrowRuntimeError(kErrIllegalAssignment, target.name);
                variable->Get() = std::move(value);
                return;
            }
            if (FindProcedure(target.lower))
                ThrowRuntimeError(kErrIllegalAssignment, target.name);
            int32_t id = 0;
            if (const NamedItem* item = FindGlobalMember(target.name, &id)) {
                PutMember(item->object, id, target.name, {}, std::move(value));
                return;
            }
            EnsureVariable(target.name, target.lower, frame).Get() = std::move(value);
            return;
        }
        std::vector<ScriptValue> indexes = EvaluateArguments(target, frame);
        if (variable) {
            ScriptValue& held = variable->Get();
            if (held.IsArray()) {
                ScriptValue* element = ElementOf(held, indexes);
                held.MutableArray()->NoteElement(value);
                *element = std::move(value);
                return;
            }
            if (held.IsObject() && held.ObjectValue() && !InstanceOf(held)) {
                PutMember(held.ObjectValue(), DISPID_VALUE, target.name, std::move(indexes), std::move(value));
                return;
            }
            ThrowRuntimeError(kErrTypeMismatch, target.name);
        }
        int32_t id = 0;
        if (const NamedItem* item = FindGlobalMember(target.name, &id)) {
            PutMember(item->object, id, target.name, std::move(indexes), std::move(value));
            return;
        }
        ThrowRuntimeError(kErrTypeMismatch, target.name);
    }
    case ExpressionKind::Member: {
        const ScriptValue object = BaseObject(target, frame);
        if (CScriptClassObject* instance = InstanceOf(object)) {
            AssignInstanceMember(instance, target, std::move(value), frame, isSet);
            return;
        }
        std::vector<ScriptValue> indexes = EvaluateArguments(target, frame);
        PutMember(object.ObjectValue(), DISPID_UNKNOWN, target.name, std::move(indexes), std::move(value));
        return;
    }
    case ExpressionKind::Index: {
        const ScriptValue base = Evaluate(*target.base, frame);
        if (!base.IsObject() || !base.ObjectValue() || InstanceOf(base))
            ThrowRuntimeError(kErrIllegalAssignment);
        std::vector<ScriptValue> indexes = EvaluateArguments(target, frame);
        PutMember(base.ObjectValue(), DISPID_VALUE, QString(), std::move(indexes), std::move(value));
        return;
    }
    default:
        ThrowRuntimeError(kErrIllegalAssignment);
    }
}

void ScriptEngine::Private::CallStatement(const Expression& target, Frame& frame)
{
    if (target.kind == ExpressionKind::Member) {
        const ScriptValue object = BaseObject(target, frame);
        if (CScriptClassObject* instance = InstanceOf(object)) {
            CallInstanceMember(instance, target, frame);
            return;
        }
        std::vector<ScriptValue*> references;
        std::vector<ScriptValue> arguments = EvaluateArguments(target, frame);
        // Plain variables and array elements go by reference to members that write into them.
        references.resize(arguments.size(), nullptr);
        std::vector<ElementReference> elements;
        elements.reserve(arguments.size());
        for (size_t i = 0; i < target.arguments.size(); ++i) {
            const Expression& argument = *target.arguments[i];
            if (argument.kind == ExpressionKind::Name && !argument.hasArguments) {
                if (Variable* variable = FindVariable(argument.lower, frame); variable && !variable->isConstant)
                    references[i] = &variable->Get();
                continue;
            }
            ElementReference element;
            if (TakeElementReference(argument, frame, &element)) {
                elements.push_back(std::move(element));
                references[i] = &elements.back().value;
            }
        }
        CallMemberStatement(object.ObjectValue(), target.name, std::move(arguments), std::move(references));
        for (ElementReference& element : elements)
            WriteBackElement(element);
        return;
    }
    if (target.kind == ExpressionKind::Index) {
        Evaluate(target, frame);
        return;
    }
    // A name: a method of the running method's class, a procedure, code
    // given as text, a built-in function, a global member, or an object's
    // default member.
    if (const Procedure* method = FindOwnMethod(target.lower, frame)) {
        CallProcedure(*method, target, frame, frame.instance);
        return;
    }
    if (const Procedure* procedure = FindProcedure(target.lower)) {
        CallProcedure(*procedure, target, frame);
        return;
    }
    if (IsCodeRunner(target.lower, frame)) {
        RunCodeText(target.lower, target.name, target.arguments, frame);
        return;
    }
    if (IsBuiltin(target.lower)) {
        std::vector<ScriptValue> arguments = EvaluateArguments(target, frame);
        CallBuiltin(target.lower, target.name, std::move(arguments));
        return;
    }
    int32_t id = 0;
    if (const NamedItem* item = FindGlobalMember(target.name, &id)) {
        std::vector<ScriptValue> arguments = EvaluateArguments(target, frame);
        CallMemberStatement(item->object, target.name, std::move(arguments), {});
        return;
    }
    if (Variable* variable = FindVariable(target.lower, frame)) {
        const ScriptValue held = variable->Get();
        if (held.IsObject() && held.ObjectValue() && !target.arguments.empty()) {
            if (CScriptClassObject* instance = InstanceOf(held)) {
                ReadInstanceDefault(instance, EvaluateArguments(target, frame));
                return;
            }
            Invoke(held.ObjectValue(), DISPID_VALUE, target.name, DISPATCH_METHOD, EvaluateArguments(target, frame));
            return;
        }
    }
    ThrowRuntimeError(kErrTypeMismatch, target.name);
}

void ScriptEngine::Private::Declare(const Statement& statement, Frame& frame)
{
    for (const Declaration& declaration : statement.declarations) {
        Variable& variable = DeclareHere(declaration.lower, frame);
        if (declaration.isArray)
            variable.Get() = DeclaredArray(declaration, frame);
    }
}

ScriptValue ScriptEngine::Private::DeclaredArray(const Declaration& declaration, Frame& frame)
{
    if (declaration.bounds.empty())
        return ScriptValue::Array(std::make_shared<ScriptArrayData>());
    auto array = std::make_shared<ScriptArrayData>();
    int64_t total = 1;
    for (const ExpressionPtr& bound : declaration.bounds) {
        const int32_t upper = ToLong(EvaluateScalar(*bound, frame));
        if (upper < -1)
            ThrowRuntimeError(kErrSubscript);
        array->bounds.push_back({0, upper + 1});
        total *= upper + 1;
        if (total > kMaxArrayElements)
            ThrowRuntimeError(kErrOutOfMemory);
    }
    Charge(static_cast<size_t>(total) / kElementsPerStep);
    array->elements.resize(static_cast<size_t>(total));
    array->fixedSize = true;
    return ScriptValue::Array(std::move(array));
}

Variable& ScriptEngine::Private::DeclareHere(const QString& lower, Frame& frame)
{
    // A procedure's Dim and Const make its own variable, whatever the module holds.
    return frame.procedure ? frame.locals[lower] : globals[lower];
}

void ScriptEngine::Private::Redimension(const Statement& statement, Frame& frame)
{
    for (const Declaration& declaration : statement.declarations) {
        std::vector<ScriptArrayBound> bounds;
        int64_t total = 1;
        for (const ExpressionPtr& bound : declaration.bounds) {
            const int32_t upper = ToLong(EvaluateScalar(*bound, frame));
            if (upper < -1)
                ThrowRuntimeError(kErrSubscript);
            bounds.push_back({0, upper + 1});
            total *= upper + 1;
            if (total > kMaxArrayElements)
                ThrowRuntimeError(kErrOutOfMemory);
        }
        Variable* found = FindVariable(declaration.lower, frame);
        Variable& variable = found ? *found : DeclareHere(declaration.lower, frame);
        ScriptValue& held = variable.Get();
        if (held.IsArray() && held.ArrayValue()->fixedSize)
            ThrowRuntimeError(kErrFixedArray);
        Charge(static_cast<size_t>(total) / kElementsPerStep);
        auto array = std::make_shared<ScriptArrayData>();
        array->bounds = bounds;
        array->elements.resize(static_cast<size_t>(total));
        if (statement.preserve && held.IsArray()) {
            const ScriptArrayData& old = *held.ArrayValue();
            // Any dimension may grow or shrink: each element that still has
            // its indexes keeps them, the rest go.
            if (!old.bounds.empty()) {
                if (old.bounds.size() != bounds.size())
                    ThrowRuntimeError(kErrSubscript);
                array->nesting = old.nesting;
                CopyKeptElements(old, array.get());
            }
        }
        held = ScriptValue::Array(std::move(array));
    }
}

void ScriptEngine::Private::CopyKeptElements(const ScriptArrayData& old, ScriptArrayData* resized)
{
    const size_t dimensions = old.bounds.size();
    std::vector<int32_t> offsets(dimensions, 0); // of the old element, per dimension, first fastest
    Charge(old.elements.size() / kElementsPerStep);
    for (size_t position = 0; position < old.elements.size(); ++position) {
        int64_t target = 0;
        int64_t stride = 1;
        bool kept = true;
        for (size_t d = 0; d < dimensions; ++d) {
            if (offsets[d] >= resized->bounds[d].count)
                kept = false;
            target += offsets[d] * stride;
            stride *= resized->bounds[d].count;
        }
        if (kept)
            resized->elements[static_cast<size_t>(target)] = old.elements[position];
        for (size_t d = 0; d < dimensions; ++d) {
            if (++offsets[d] < old.bounds[d].count)
                break;
            offsets[d] = 0;
        }
    }
}

void ScriptEngine::Private::EraseArrays(const Statement& statement, Frame& frame)
{
    for (const Declaration& declaration : statement.declarations) {
        Variable* variable = FindVariable(declaration.lower, frame);
        if (!variable || !variable->Get().IsArray())
            ThrowRuntimeError(kErrTypeMismatch, declaration.name);
        ScriptValue& held = variable->Get();
        if (held.ArrayValue()->fixedSize) {
            for (ScriptValue& element : held.MutableArray()->elements)
                element = ScriptValue();
        } else {
            held = ScriptValue::Array(std::make_shared<ScriptArrayData>());
        }
    }
}

void ScriptEngine::Private::DefineConstants(const Statement& statement, Frame& frame)
{
    for (const Declaration& declaration : statement.declarations) {
        ScriptValue value = EvaluateScalar(*declaration.value, frame);
        Variable& variable = DeclareHere(declaration.lower, frame);
        variable.reference = nullptr;
        variable.value = std::move(value);
        variable.isConstant = true;
    }
}

bool ScriptEngine::Private::ForTurnEnds(const Statement& statement, Frame& frame, Flow* flow)
{
    const Flow turn = ExecuteBlock(statement.body, frame);
    if (turn != Flow::Normal) {
        // Exit For ends this loop only; the others leave it for the block around it.
        *flow = turn == Flow::ExitFor ? Flow::Normal : turn;
        return true;
    }
    Step();
    return false;
}

Flow ScriptEngine::Private::RunFor(const Statement& statement, Frame& frame)
{
    const ScriptValue start = EvaluateScalar(*statement.value, frame);
    const ScriptValue limit = EvaluateScalar(*statement.limit, frame);
    const ScriptValue step = statement.step ? EvaluateScalar(*statement.step, frame) : ScriptValue::Integer(1);
    if (start.IsNull() || limit.IsNull() || step.IsNull())
        ThrowRuntimeError(kErrInvalidNull);
    const double stepSize = ToReal(step);
    const Expression& counter = *statement.target;
    Variable& variable = EnsureVariable(counter.name, counter.lower, frame);
    if (variable.isConstant)
        ThrowRuntimeError(kErrIllegalAssignment, counter.name);
    // The counter takes the widest kind of the three, as the language adds them.
    variable.Get() = ApplyBinary(BinaryOperator::Add, start, ScriptValue::Integer(0));
    if (!limit.IsNumber() && !limit.IsText() && !limit.IsEmpty())
        ThrowRuntimeError(kErrTypeMismatch);
    for (;;) {
        const int order = CompareValues(variable.Get(), limit);
        if ((stepSize >= 0 && order > 0) || (stepSize < 0 && order < 0))
            return Flow::Normal;
        Flow flow = Flow::Normal;
        if (ForTurnEnds(statement, frame, &flow))
            return flow;
        variable.Get() = ApplyBinary(BinaryOperator::Add, variable.Get(), step);
    }
}

Flow ScriptEngine::Private::RunForEach(const Statement& statement, Frame& frame)
{
    const ScriptValue collection = Evaluate(*statement.value, frame);
    if (collection.IsObject())
        return RunForEachItem(statement, collection, frame);
    if (!collection.IsArray())
        ThrowRuntimeError(kErrNotCollection);
    // The loop walks the elements as they were when it began.
    const std::vector<ScriptValue> elements = collection.ArrayValue()->elements;
    const Expression& counter = *statement.target;
    Variable& variable = EnsureVariable(counter.name, counter.lower, frame);
    for (const ScriptValue& element : elements) {
        variable.Get() = element;
        Flow flow = Flow::Normal;
        if (ForTurnEnds(statement, frame, &flow))
            return flow;
    }
    return Flow::Normal;
}

Flow ScriptEngine::Private::RunForEachItem(const Statement& statement, const ScriptValue& collection, Frame& frame)
{
    CDispatchObject* object = collection.ObjectValue();
    if (!object)
        ThrowRuntimeError(kErrObjectNotSet);
    std::unique_ptr<CDispatchEnumerator> items;
    if (Failed(object->NewEnum(&items)) || !items)
        ThrowRuntimeError(kErrNotCollection);
    const Expression& counter = *statement.target;
    Variable& variable = EnsureVariable(counter.name, counter.lower, frame);
    for (;;) {
        Variant item;
        DispatchError error;
        const HRESULT hr = items->Next(&item, &error);
        // The next item is read from the host: a stop asked for meanwhile ends the loop here.
        ScriptValue value = hr == S_OK ? ScriptValue::FromVariant(item, true) : ScriptValue();
        CheckInterrupt();
        if (Failed(hr))
            ThrowHostFailure(object, hr, error, QString());
        if (hr != S_OK)
            return Flow::Normal;
        variable.Get() = std::move(value);
        Flow flow = Flow::Normal;
        if (ForTurnEnds(statement, frame, &flow))
            return flow;
    }
}

Flow ScriptEngine::Private::RunDo(const Statement& statement, Frame& frame)
{
    const bool isWhileWend = statement.kind == StatementKind::While;
    auto keepsGoing = [&]() {
        if (!statement.value)
            return true;
        const bool condition = EvaluateCondition(*statement.value, frame);
        return statement.until ? !condition : condition;
    };
    for (;;) {
        if (statement.conditionFirst && !keepsGoing())
            return Flow::Normal;
        const Flow flow = ExecuteBlock(statement.body, frame);
        if (flow == Flow::ExitDo && !isWhileWend)
            return Flow::Normal;
        if (flow != Flow::Normal)
            return flow;
        if (!statement.conditionFirst && !keepsGoing())
            return Flow::Normal;
        Step();
    }
}

bool ScriptEngine::Private::CaseMatches(const CaseClause& clause, const ScriptValue& subject, Frame& frame)
{
    for (const CaseTest& test : clause.tests) {
        const ScriptValue value = EvaluateScalar(*test.value, frame);
        if (subject.IsNull() || value.IsNull())
            continue;
        if (test.upper) {
            const ScriptValue upper = EvaluateScalar(*test.upper, frame);
            if (upper.IsNull())
                continue;
            if (CompareValues(subject, value) >= 0 && CompareValues(subject, upper) <= 0)
                return true;
            continue;
        }
        const BinaryOperator op = test.isComparison ? test.op : BinaryOperator::Equal;
        const ScriptValue result = ApplyBinary(op, subject, value);
        if (!result.IsNull() && ToBool(result))
            return true;
    }
    return false;
}

Flow ScriptEngine::Private::RunSelect(const Statement& statement, Frame& frame)
{
    const ScriptValue subject = EvaluateScalar(*statement.value, frame);
    for (const CaseClause& clause : statement.cases) {
        if (clause.tests.empty() || CaseMatches(clause, subject, frame))
            return ExecuteBlock(clause.body, frame);
    }
    return Flow::Normal;
}

} // namespace orvia::vbscript
