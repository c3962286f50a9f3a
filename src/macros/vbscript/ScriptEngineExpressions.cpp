// The expressions of the interpreter: names found in the frame, the script's
// globals, its procedures, the named items, the built-in functions and the
// global members, in that order; members and indexes; the operators.

#include "macros/vbscript/ScriptArray.h"
#include "macros/vbscript/ScriptConversions.h"
#include "macros/vbscript/ScriptEnginePrivate.h"
#include "macros/vbscript/ScriptErrObject.h"
#include "platform/dispatch/DispatchObject.h"

#include <utility>

namespace orvia::vbscript {

namespace {

// How deep script procedures may call each other ("Out of stack space").
constexpr int kMaxCallDepth = 200;
// How many default members are followed to reach a plain value.
constexpr int kMaxDefaultSteps = 4;

struct CallDepthGuard
{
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

} // namespace

Variable* ScriptEngine::Private::FindVariable(const QString& lower, Frame& frame)
{
    if (frame.procedure) {
        const auto local = frame.locals.find(lower);
        if (local != frame.locals.end())
            return &local->second;
    }
    const auto global = globals.find(lower);
    return global == globals.end() ? nullptr : &global->second;
}

void ScriptEngine::Private::RequireDeclared(const QString& name, const Frame& frame) const
{
    if (frame.unit && frame.unit->optionExplicit)
        ThrowRuntimeError(kErrUndefinedVariable, name);
}

Variable& ScriptEngine::Private::EnsureVariable(const QString& name, const QString& lower, Frame& frame)
{
    if (Variable* found = FindVariable(lower, frame))
        return *found;
    RequireDeclared(name, frame);
    if (frame.procedure)
        return frame.locals[lower];
    return globals[lower];
}

ScriptValue ScriptEngine::Private::ReadDefault(const ScriptValue& value)
{
    ScriptValue current = value;
    for (int step = 0; current.IsObject(); ++step) {
        CDispatchObject* object = current.ObjectValue();
        if (!object)
            ThrowRuntimeError(kErrObjectNotSet);
        if (step >= kMaxDefaultSteps)
            ThrowRuntimeError(kErrTypeMismatch);
        if (object->DispatchMap().FindId(DISPID_VALUE) == nullptr)
            ThrowRuntimeError(kErrNoMember);
        current = Invoke(object, DISPID_VALUE, QString(), DISPATCH_PROPERTYGET, {});
    }
    return current;
}

ScriptValue ScriptEngine::Private::EvaluateScalar(const Expression& expression, Frame& frame)
{
    ScriptValue value = Evaluate(expression, frame);
    if (value.IsObject())
        return ReadDefault(value);
    return value;
}

bool ScriptEngine::Private::EvaluateCondition(const Expression& expression, Frame& frame)
{
    const ScriptValue value = EvaluateScalar(expression, frame);
    if (value.IsNull())
        return false;
    return ToBool(value);
}

std::vector<ScriptValue> ScriptEngine::Private::EvaluateArguments(const std::vector<ExpressionPtr>& arguments,
                                                                  Frame& frame)
{
    std::vector<ScriptValue> values;
    values.reserve(arguments.size());
    for (const ExpressionPtr& argument : arguments) {
        if (argument->kind == ExpressionKind::Missing)
            values.push_back(ScriptValue::Missing());
        else
            values.push_back(Evaluate(*argument, frame));
    }
    return values;
}

ScriptValue* ScriptEngine::Private::ElementOf(ScriptValue& array, const std::vector<ScriptValue>& indexes)
{
    ScriptArrayData* data = array.MutableArray();
    std::vector<int32_t> positions;
    positions.reserve(indexes.size());
    for (const ScriptValue& index : indexes)
        positions.push_back(ToLong(index.IsObject() ? ReadDefault(index) : index));
    const int64_t position = data ? data->Index(positions) : -1;
    if (position < 0)
        ThrowRuntimeError(kErrSubscript);
    return &data->elements[static_cast<size_t>(position)];
}

ScriptValue ScriptEngine::Private::IndexValue(const ScriptValue& value, std::vector<ScriptValue> arguments,
                                              const QString& name)
{
    if (value.IsArray()) {
        std::vector<int32_t> positions;
        positions.reserve(arguments.size());
        for (const ScriptValue& index : arguments)
            positions.push_back(ToLong(index.IsObject() ? ReadDefault(index) : index));
        const int64_t position = value.ArrayValue()->Index(positions);
        if (position < 0)
            ThrowRuntimeError(kErrSubscript);
        return value.ArrayValue()->elements[static_cast<size_t>(position)];
    }
    if (value.IsObject()) {
        if (!value.ObjectValue())
            ThrowRuntimeError(kErrObjectNotSet, name);
        return Invoke(value.ObjectValue(), DISPID_VALUE, name, DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                      std::move(arguments));
    }
    ThrowRuntimeError(kErrTypeMismatch, name);
}

ScriptValue ScriptEngine::Private::EvaluateName(const Expression& expression, Frame& frame)
{
    const bool ownResult = frame.procedure && frame.procedure->isFunction && frame.procedure->lower == expression.lower;
    if (Variable* variable = FindVariable(expression.lower, frame)) {
        if (!expression.hasArguments)
            return variable->Get();
        if (!(ownResult && FindProcedure(expression.lower)))
            return IndexValue(variable->Get(), EvaluateArguments(expression.arguments, frame), expression.name);
    }
    if (const Procedure* procedure = FindProcedure(expression.lower))
        return CallProcedure(*procedure, expression.arguments, frame);
    if (const NamedItem* item = FindItem(expression.lower)) {
        ScriptValue object = ScriptValue::Object(item->object);
        if (!expression.hasArguments)
            return object;
        return IndexValue(object, EvaluateArguments(expression.arguments, frame), expression.name);
    }
    if (IsBuiltin(expression.lower))
        return CallBuiltin(expression.lower, expression.name, EvaluateArguments(expression.arguments, frame));
    int32_t id = 0;
    if (const NamedItem* item = FindGlobalMember(expression.name, &id)) {
        return Invoke(item->object, id, expression.name, DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                      EvaluateArguments(expression.arguments, frame));
    }
    if (!expression.hasArguments) {
        RequireDeclared(expression.name, frame);
        return ScriptValue(); // a variable nobody set yet
    }
    ThrowRuntimeError(kErrTypeMismatch, expression.name);
}

ScriptValue ScriptEngine::Private::BaseObject(const Expression& expression, Frame& frame)
{
    ScriptValue base;
    if (expression.base) {
        base = Evaluate(*expression.base, frame);
    } else {
        if (frame.withObjects.empty())
            ThrowRuntimeError(kErrObjectRequired);
        base = frame.withObjects.back();
    }
    if (!base.IsObject()) {
        const QString name = expression.base && expression.base->kind == ExpressionKind::Name ? expression.base->name
                                                                                            : QString();
        ThrowRuntimeError(kErrObjectRequired, name);
    }
    if (!base.ObjectValue())
        ThrowRuntimeError(kErrObjectNotSet);
    return base;
}

ScriptValue ScriptEngine::Private::EvaluateMember(const Expression& expression, Frame& frame)
{
    const ScriptValue object = BaseObject(expression, frame);
    return InvokeByName(object.ObjectValue(), expression.name, DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                        EvaluateArguments(expression.arguments, frame));
}

ScriptValue ScriptEngine::Private::Evaluate(const Expression& expression, Frame& frame)
{
    const NestingGuard nesting(*this);
    switch (expression.kind) {
    case ExpressionKind::Literal:
        return expression.literal;
    case ExpressionKind::Name:
        return EvaluateName(expression, frame);
    case ExpressionKind::Member:
        return EvaluateMember(expression, frame);
    case ExpressionKind::Index:
        return IndexValue(Evaluate(*expression.base, frame), EvaluateArguments(expression.arguments, frame),
                          QString());
    case ExpressionKind::Negate:
        return Negate(EvaluateScalar(*expression.base, frame));
    case ExpressionKind::Not:
        return LogicalNot(EvaluateScalar(*expression.base, frame));
    case ExpressionKind::Binary: {
        if (expression.op == BinaryOperator::Is) {
            const ScriptValue left = Evaluate(*expression.base, frame);
            const ScriptValue right = Evaluate(*expression.right, frame);
            return ApplyBinary(expression.op, left, right);
        }
        const ScriptValue left = EvaluateScalar(*expression.base, frame);
        const ScriptValue right = EvaluateScalar(*expression.right, frame);
        ScriptValue result = ApplyBinary(expression.op, left, right);
        ChargeText(result);
        return result;
    }
    case ExpressionKind::Missing:
        return ScriptValue::Missing();
    }
    return ScriptValue();
}

ScriptValue ScriptEngine::Private::CallProcedure(const Procedure& procedure,
                                                 const std::vector<ExpressionPtr>& arguments, Frame& caller)
{
    if (arguments.size() != procedure.parameters.size())
        ThrowRuntimeError(kErrWrongArguments, procedure.name);
    std::vector<ScriptValue> values(arguments.size());
    std::vector<ScriptValue*> references(arguments.size(), nullptr);
    for (size_t i = 0; i < arguments.size(); ++i) {
        const Expression& argument = *arguments[i];
        if (!procedure.parameters[i].byValue && argument.kind == ExpressionKind::Name && !argument.hasArguments) {
            Variable* variable = FindVariable(argument.lower, caller);
            if (variable && !variable->isConstant) {
                references[i] = &variable->Get();
                continue;
            }
        }
        values[i] = argument.kind == ExpressionKind::Missing ? ScriptValue::Missing() : Evaluate(argument, caller);
    }
    return CallProcedureWith(procedure, std::move(values), std::move(references));
}

ScriptValue ScriptEngine::Private::CallProcedureWith(const Procedure& procedure, std::vector<ScriptValue> values,
                                                     std::vector<ScriptValue*> references)
{
    if (values.size() != procedure.parameters.size())
        ThrowRuntimeError(kErrWrongArguments, procedure.name);
    CallDepthGuard guard(callDepth);
    Frame frame;
    frame.procedure = &procedure;
    frame.unit = procedure.unit;
    if (procedure.isFunction)
        frame.locals[procedure.lower];
    for (size_t i = 0; i < procedure.parameters.size(); ++i) {
        Variable& parameter = frame.locals[procedure.parameters[i].lower];
        if (i < references.size() && references[i])
            parameter.reference = references[i];
        else
            parameter.value = std::move(values[i]);
    }
    ExecuteBlock(procedure.body, frame);
    if (!procedure.isFunction)
        return ScriptValue();
    return frame.locals[procedure.lower].Get();
}

} // namespace orvia::vbscript
