// The expressions of the interpreter: names found in the frame, the script's
// globals, its procedures, the named items, the built-in functions and the
// global members, in that order; members and indexes; the operators.

#include "macros/vbscript/ScriptArray.h"
#include "macros/vbscript/ScriptClassObject.h"
#include "macros/vbscript/ScriptConversions.h"
#include "macros/vbscript/ScriptEnginePrivate.h"
#include "macros/vbscript/ScriptErrObject.h"
#include "platform/dispatch/DispatchObject.h"

#include <utility>

namespace orvia::vbscript {

namespace {

// How many default members are followed to reach a plain value.
constexpr int kMaxDefaultSteps = 4;

} // namespace

Variable* ScriptEngine::Private::FindVariable(const QString& lower, Frame& frame)
{
    if (frame.procedure) {
        const auto local = frame.locals.find(lower);
        if (local != frame.locals.end())
            return &local->second;
    }
    if (frame.instance) {
        VariableMap& fields = frame.instance->Fields();
        const auto field = fields.find(lower);
        if (field != fields.end())
            return &field->second;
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
        if (CScriptClassObject* instance = InstanceOf(current)) {
            current = ReadInstanceDefault(instance, {});
            continue;
        }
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

std::vector<ScriptValue> ScriptEngine::Private::EvaluateArguments(const Expression& call, Frame& frame)
{
    // Only the script's own procedures know their parameters' names.
    for (const QString& name : call.argumentNames) {
        if (!name.isEmpty())
            ThrowRuntimeError(kErrNamedArgumentNotFound, name);
    }
    return EvaluateArguments(call.arguments, frame);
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
        if (CScriptClassObject* instance = InstanceOf(value))
            return ReadInstanceDefault(instance, std::move(arguments));
        return Invoke(value.ObjectValue(), DISPID_VALUE, name, DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                      std::move(arguments));
    }
    ThrowRuntimeError(kErrTypeMismatch, name);
}

ScriptValue ScriptEngine::Private::EvaluateName(const Expression& expression, Frame& frame)
{
    const bool ownResult = frame.procedure && frame.procedure->isFunction && frame.procedure->lower == expression.lower;
    const Procedure* method = FindOwnMethod(expression.lower, frame);
    if (Variable* variable = FindVariable(expression.lower, frame)) {
        if (!expression.hasArguments)
            return variable->Get();
        if (!(ownResult && (method || FindProcedure(expression.lower))))
            return IndexValue(variable->Get(), EvaluateArguments(expression, frame), expression.name);
    }
    if (frame.instance && expression.lower == QLatin1String("me") && !expression.hasArguments)
        return frame.self;
    if (method)
        return CallProcedure(*method, expression, frame, frame.instance);
    if (const Procedure* procedure = FindProcedure(expression.lower))
        return CallProcedure(*procedure, expression, frame);
    if (IsCodeRunner(expression.lower, frame))
        return RunCodeText(expression.lower, expression.name, expression.arguments, frame);
    if (const NamedItem* item = FindItem(expression.lower)) {
        ScriptValue object = ScriptValue::Object(item->object);
        if (!expression.hasArguments)
            return object;
        return IndexValue(object, EvaluateArguments(expression, frame), expression.name);
    }
    if (IsBuiltin(expression.lower))
        return CallBuiltin(expression.lower, expression.name, EvaluateArguments(expression, frame));
    int32_t id = 0;
    if (const NamedItem* item = FindGlobalMember(expression.name, &id)) {
        return Invoke(item->object, id, expression.name, DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                      EvaluateArguments(expression, frame));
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
    if (CScriptClassObject* instance = InstanceOf(object))
        return ReadInstanceMember(instance, expression, frame);
    return InvokeByName(object.ObjectValue(), expression.name, DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                        EvaluateArguments(expression, frame));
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
        return IndexValue(Evaluate(*expression.base, frame), EvaluateArguments(expression, frame), QString());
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
    case ExpressionKind::New:
        return NewInstance(expression, frame);
    }
    return ScriptValue();
}

const Procedure* ScriptEngine::Private::FindOwnMethod(const QString& lower, const Frame& frame) const
{
    return frame.instance ? frame.instance->Class().FindReader(lower) : nullptr;
}

std::vector<const Expression*> ScriptEngine::Private::ArgumentsInOrder(const Procedure& procedure,
                                                                       const Expression& call,
                                                                       size_t parameterCount) const
{
    const std::vector<ExpressionPtr>& arguments = call.arguments;
    if (arguments.size() > parameterCount)
        ThrowRuntimeError(kErrWrongArguments, procedure.name);
    std::vector<const Expression*> ordered(parameterCount, nullptr);
    for (size_t i = 0; i < arguments.size(); ++i) {
        const QString name = i < call.argumentNames.size() ? call.argumentNames[i] : QString();
        size_t slot = i;
        if (!name.isEmpty()) {
            slot = parameterCount;
            for (size_t p = 0; p < parameterCount; ++p) {
                if (procedure.parameters[p].lower == name)
                    slot = p;
            }
            if (slot == parameterCount)
                ThrowRuntimeError(kErrNamedArgumentNotFound, name);
        }
        if (ordered[slot])
            ThrowRuntimeError(kErrWrongArguments, procedure.name);
        ordered[slot] = arguments[i].get();
    }
    for (const Expression* argument : ordered) {
        if (!argument)
            ThrowRuntimeError(kErrWrongArguments, procedure.name);
    }
    return ordered;
}

bool ScriptEngine::Private::TakeElementReference(const Expression& argument, Frame& caller,
                                                 ElementReference* reference)
{
    if (argument.kind != ExpressionKind::Name || !argument.hasArguments || argument.arguments.empty())
        return false;
    Variable* variable = FindVariable(argument.lower, caller);
    if (!variable || variable->isConstant || !variable->Get().IsArray())
        return false;
    reference->array = variable;
    reference->indexes = EvaluateArguments(argument, caller);
    reference->value = IndexValue(variable->Get(), reference->indexes, argument.name);
    return true;
}

void ScriptEngine::Private::WriteBackElement(ElementReference& reference)
{
    ScriptValue& held = reference.array->Get();
    if (!held.IsArray())
        return; // the procedure replaced the array: the element is gone
    try {
        ScriptValue* element = ElementOf(held, reference.indexes);
        held.MutableArray()->NoteElement(reference.value);
        *element = std::move(reference.value);
    } catch (const ScriptFailure&) {
        // ReDim took the element away meanwhile: nothing to write back into.
    }
}

ScriptValue ScriptEngine::Private::CallProcedure(const Procedure& procedure, const Expression& call, Frame& caller,
                                                 CScriptClassObject* instance, const ScriptValue* assigned)
{
    const size_t valueSlots = assigned ? 1 : 0;
    if (procedure.parameters.size() < valueSlots)
        ThrowRuntimeError(kErrWrongArguments, procedure.name);
    const size_t count = procedure.parameters.size() - valueSlots;
    const std::vector<const Expression*> ordered = ArgumentsInOrder(procedure, call, count);
    std::vector<ScriptValue> values(procedure.parameters.size());
    std::vector<ScriptValue*> references(procedure.parameters.size(), nullptr);
    // Reserved once: the references point into it.
    std::vector<ElementReference> elements;
    elements.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const Expression& argument = *ordered[i];
        if (!procedure.parameters[i].byValue) {
            if (argument.kind == ExpressionKind::Name && !argument.hasArguments) {
                Variable* variable = FindVariable(argument.lower, caller);
                if (variable && !variable->isConstant) {
                    references[i] = &variable->Get();
                    continue;
                }
            }
            ElementReference element;
            if (TakeElementReference(argument, caller, &element)) {
                elements.push_back(std::move(element));
                references[i] = &elements.back().value;
                continue;
            }
        }
        values[i] = argument.kind == ExpressionKind::Missing ? ScriptValue::Missing() : Evaluate(argument, caller);
    }
    if (assigned)
        values[count] = *assigned;
    ScriptValue result = CallProcedureWith(procedure, std::move(values), std::move(references), instance);
    for (ElementReference& element : elements)
        WriteBackElement(element);
    return result;
}

ScriptValue ScriptEngine::Private::CallProcedureWith(const Procedure& procedure, std::vector<ScriptValue> values,
                                                     std::vector<ScriptValue*> references,
                                                     CScriptClassObject* instance)
{
    if (values.size() != procedure.parameters.size())
        ThrowRuntimeError(kErrWrongArguments, procedure.name);
    CallDepthGuard guard(callDepth);
    Frame frame;
    frame.procedure = &procedure;
    frame.unit = procedure.unit;
    if (instance) {
        frame.instance = instance;
        frame.self = ScriptValue::Object(instance);
    }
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
