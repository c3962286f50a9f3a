// The script's own classes: New, the members of their objects (fields,
// Subs, Functions and Property Get, Let and Set), Me, the default member,
// Class_Initialize and Class_Terminate.

#include "macros/vbscript/ScriptArray.h"
#include "macros/vbscript/ScriptClassObject.h"
#include "macros/vbscript/ScriptEnginePrivate.h"

#include <utility>

namespace orvia::vbscript {

namespace {

const QString& InitializeMethodName()
{
    static const QString name = QStringLiteral("class_initialize");
    return name;
}

const QString& TerminateMethodName()
{
    static const QString name = QStringLiteral("class_terminate");
    return name;
}

// A member the code may reach: a public one, or any from the object's own methods.
bool MemberVisible(bool isPublic, const CScriptClassObject* instance, const Frame& frame)
{
    return isPublic || frame.instance == instance;
}

} // namespace

CScriptClassObject* ScriptEngine::Private::InstanceOf(const ScriptValue& value)
{
    return dynamic_cast<CScriptClassObject*>(value.ObjectValue());
}

ScriptValue ScriptEngine::Private::NewInstance(const Expression& expression, Frame& frame)
{
    const auto found = classes.find(expression.lower);
    if (found == classes.end())
        ThrowRuntimeError(kErrClassNotDefined, expression.name);
    const ScriptClass& scriptClass = *found->second;
    auto* instance = new CScriptClassObject(classUnits[&scriptClass], scriptClass, this);
    ScriptValue object = ScriptValue::AdoptObject(instance);
    Charge(scriptClass.fields.size() / kElementsPerStep);
    for (const ClassField& field : scriptClass.fields) {
        Variable& variable = instance->Fields()[field.declaration.lower];
        if (field.declaration.isArray)
            variable.Get() = DeclaredArray(field.declaration, frame);
    }
    if (const Procedure* initialize = scriptClass.FindMethod(InitializeMethodName(), ProcedureKind::Sub))
        CallProcedureWith(*initialize, std::vector<ScriptValue>(initialize->parameters.size()), {}, instance);
    return object;
}

ScriptValue ScriptEngine::Private::ReadInstanceMember(CScriptClassObject* instance, const Expression& member,
                                                      Frame& frame)
{
    const ScriptClass& scriptClass = instance->Class();
    if (const ClassField* field = scriptClass.FindField(member.lower);
        field && MemberVisible(field->isPublic, instance, frame)) {
        const ScriptValue value = instance->Fields()[member.lower].Get();
        if (!member.hasArguments || member.arguments.empty())
            return value;
        return IndexValue(value, EvaluateArguments(member, frame), member.name);
    }
    if (const Procedure* method = scriptClass.FindReader(member.lower);
        method && MemberVisible(method->isPublic, instance, frame))
        return CallProcedure(*method, member, frame, instance);
    ThrowRuntimeError(kErrNoMember, member.name);
}

void ScriptEngine::Private::CallInstanceMember(CScriptClassObject* instance, const Expression& member, Frame& frame)
{
    // "obj.Prop value" as a statement: a Property Let taking one argument
    // more than given indexes gets the last argument as its value.
    const ScriptClass& scriptClass = instance->Class();
    const Procedure* reader = scriptClass.FindReader(member.lower);
    const Procedure* setter = scriptClass.FindMethod(member.lower, ProcedureKind::PropertyLet);
    const bool readerIsCall = reader && reader->kind != ProcedureKind::PropertyGet;
    if (!readerIsCall && setter && MemberVisible(setter->isPublic, instance, frame) && !member.arguments.empty()
        && member.arguments.size() == setter->parameters.size() && member.argumentNames.empty()) {
        Expression indexes;
        indexes.hasArguments = true;
        for (size_t i = 0; i + 1 < member.arguments.size(); ++i) {
            auto copy = std::make_unique<Expression>();
            copy->kind = ExpressionKind::Literal;
            copy->literal = Evaluate(*member.arguments[i], frame);
            indexes.arguments.push_back(std::move(copy));
        }
        const ScriptValue value = EvaluateScalar(*member.arguments.back(), frame);
        CallProcedure(*setter, indexes, frame, instance, &value);
        return;
    }
    ReadInstanceMember(instance, member, frame);
}

void ScriptEngine::Private::AssignInstanceMember(CScriptClassObject* instance, const Expression& member,
                                                 ScriptValue value, Frame& frame, bool isSet)
{
    const ScriptClass& scriptClass = instance->Class();
    if (const ClassField* field = scriptClass.FindField(member.lower);
        field && MemberVisible(field->isPublic, instance, frame)) {
        Variable& variable = instance->Fields()[member.lower];
        if (!member.hasArguments || member.arguments.empty()) {
            variable.Get() = std::move(value);
            return;
        }
        ScriptValue& held = variable.Get();
        if (!held.IsArray())
            ThrowRuntimeError(kErrTypeMismatch, member.name);
        const std::vector<ScriptValue> indexes = EvaluateArguments(member, frame);
        ScriptValue* element = ElementOf(held, indexes);
        held.MutableArray()->NoteElement(value);
        *element = std::move(value);
        return;
    }
    const Procedure* setter =
        scriptClass.FindMethod(member.lower, isSet ? ProcedureKind::PropertySet : ProcedureKind::PropertyLet);
    if (setter && MemberVisible(setter->isPublic, instance, frame)) {
        CallProcedure(*setter, member, frame, instance, &value);
        return;
    }
    ThrowRuntimeError(kErrNoMember, member.name);
}

ScriptValue ScriptEngine::Private::ReadInstanceDefault(CScriptClassObject* instance,
                                                       std::vector<ScriptValue> arguments)
{
    const Procedure* method = instance->Class().DefaultMember();
    if (!method)
        ThrowRuntimeError(kErrNoMember, instance->Class().name);
    return CallProcedureWith(*method, std::move(arguments), {}, instance);
}

bool ScriptEngine::Private::AssignOwnProperty(const Expression& target, const ScriptValue& value, Frame& frame,
                                              bool isSet)
{
    if (!frame.instance)
        return false;
    const Procedure* setter = frame.instance->Class().FindMethod(
        target.lower, isSet ? ProcedureKind::PropertySet : ProcedureKind::PropertyLet);
    if (!setter)
        return false;
    CallProcedure(*setter, target, frame, frame.instance, &value);
    return true;
}

void ScriptEngine::Private::RunTerminations()
{
    while (!pendingTerminations.empty()) {
        std::vector<CScriptClassObject*> batch = std::exchange(pendingTerminations, {});
        for (size_t i = 0; i < batch.size(); ++i) {
            // Held again for its Class_Terminate; the next release deletes it.
            const ScriptValue self = ScriptValue::Object(batch[i]);
            const Procedure* terminate = batch[i]->Class().FindMethod(TerminateMethodName(), ProcedureKind::Sub);
            try {
                if (terminate)
                    CallProcedureWith(*terminate, std::vector<ScriptValue>(terminate->parameters.size()), {}, batch[i]);
            } catch (const ScriptFailure& failure) {
                if (!failure.fatal)
                    continue; // an error inside Class_Terminate ends only that method
                // A stop: the objects still waiting go without theirs.
                for (size_t rest = i + 1; rest < batch.size(); ++rest)
                    batch[rest]->Discard();
                throw;
            }
        }
    }
}

void ScriptEngine::Private::FlushTerminations()
{
    if (pendingTerminations.empty())
        return;
    ++depth;
    try {
        RunTerminations();
    } catch (...) {
        // Outside any call there is nobody to report to.
    }
    --depth;
    // After a stop, the objects still waiting go without their method (and
    // the objects their fields held with them).
    while (!pendingTerminations.empty()) {
        for (CScriptClassObject* object : std::exchange(pendingTerminations, {}))
            object->Discard();
    }
}

} // namespace orvia::vbscript
