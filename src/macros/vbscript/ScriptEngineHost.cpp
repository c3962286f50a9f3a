// The interpreter's calls into host objects through the dispatch layer: the
// arguments as dispatch values (by reference where a member writes into
// them, a script array as a script object where a member takes an object),
// the result taken over with its reference, the failures as script errors,
// and the interrupt request tested after every call.

#include "macros/vbscript/ScriptArray.h"
#include "macros/vbscript/ScriptArrayObject.h"
#include "macros/vbscript/ScriptEnginePrivate.h"
#include "macros/vbscript/ScriptErrObject.h"
#include "platform/dispatch/DispatchObject.h"

#include <utility>

namespace orvia::vbscript {

namespace {

constexpr uint32_t kLanguageFacility = 0x800A0000u;
constexpr uint32_t kFacilityMask = 0xFFFF0000u;

bool IsPropertyKind(DispatchMemberKind kind)
{
    return kind != DispatchMemberKind::Method;
}

// The dispatch values of one call; they point into `arguments` and `byRef`,
// which live as long as the call.
struct HostArguments
{
    std::vector<Variant> values;
    std::vector<Variant> byRef;                  // the referenced values, written back after the call
    std::vector<ScriptValue*> targets;           // the script variables they came from
    std::vector<CDispatchObject*> arrayObjects;  // script arrays made objects for the call
    ~HostArguments()
    {
        for (CDispatchObject* object : arrayObjects)
            object->Release();
    }
};

void PrepareArguments(const DispatchMember* member, const std::vector<ScriptValue>& arguments,
                      const std::vector<ScriptValue*>& references, HostArguments* host)
{
    host->values.reserve(arguments.size());
    host->byRef.resize(arguments.size());
    host->targets.resize(arguments.size(), nullptr);
    for (size_t i = 0; i < arguments.size(); ++i) {
        const VARTYPE kind = member && i < member->parameters.size() ? member->parameters[i] : static_cast<VARTYPE>(VT_VARIANT);
        const ScriptValue& argument = references.size() > i && references[i] ? *references[i] : arguments[i];
        if (kind == (VT_BYREF | VT_VARIANT) && references.size() > i && references[i]) {
            host->byRef[i] = argument.ToVariant();
            host->targets[i] = references[i];
            host->values.push_back(Variant::FromByRef(&host->byRef[i]));
        } else if (kind == VT_DISPATCH && argument.IsArray()) {
            auto* object = new CScriptArrayObject(argument.ArrayValue()->elements);
            host->arrayObjects.push_back(object);
            host->values.push_back(Variant::FromDispatch(object));
        } else {
            host->values.push_back(argument.ToVariant());
        }
    }
}

void WriteBack(HostArguments& host)
{
    for (size_t i = 0; i < host.targets.size(); ++i) {
        if (host.targets[i])
            *host.targets[i] = ScriptValue::FromVariant(host.byRef[i], false);
    }
}

} // namespace

void ScriptEngine::Private::ThrowHostFailure(CDispatchObject* object, HRESULT hr, const DispatchError& error,
                                             const QString& name)
{
    switch (hr) {
    case DISP_E_UNKNOWNNAME:
    case DISP_E_MEMBERNOTFOUND:
        ThrowRuntimeError(kErrNoMember, name);
    case DISP_E_BADPARAMCOUNT:
        ThrowRuntimeError(kErrWrongArguments, name);
    case DISP_E_TYPEMISMATCH:
        ThrowRuntimeError(kErrTypeMismatch, name);
    case DISP_E_PARAMNOTFOUND:
        ThrowRuntimeError(kErrArgumentNotOptional, name);
    case DISP_E_OVERFLOW:
        ThrowRuntimeError(kErrOverflow, name);
    case DISP_E_BADINDEX:
        ThrowRuntimeError(kErrSubscript, name);
    default:
        break;
    }
    ScriptFailure failure;
    if (hr == DISP_E_EXCEPTION) {
        failure.code = error.code != S_OK ? error.code : E_FAIL;
        failure.description = error.text;
    } else {
        failure.code = hr;
        failure.description = QStringLiteral("Error 0x%1 in '%2'")
                                  .arg(static_cast<uint32_t>(hr), 8, 16, QLatin1Char('0'))
                                  .arg(name);
    }
    const uint32_t bits = static_cast<uint32_t>(failure.code);
    failure.number = (bits & kFacilityMask) == kLanguageFacility ? static_cast<int32_t>(bits & 0xFFFFu) : failure.code;
    failure.source = object == err ? err->Source() : QString::fromLatin1(object->ClassName());
    throw failure;
}

ScriptValue ScriptEngine::Private::Invoke(CDispatchObject* object, int32_t id, const QString& name, uint16_t flags,
                                          std::vector<ScriptValue> arguments, std::vector<ScriptValue*> references)
{
    if (!object)
        ThrowRuntimeError(kErrObjectNotSet, name);
    const DispatchMember* member = object->DispatchMap().FindId(id);
    HostArguments host;
    PrepareArguments(member, arguments, references, &host);
    Variant result;
    DispatchError error;
    // The object stays alive through the call even when the script lets go of it meanwhile.
    const ScriptValue keepAlive = ScriptValue::Object(object);
    const HRESULT hr = object->Invoke(id, flags, std::move(host.values), &result, &error);
    ScriptValue value = Succeeded(hr) ? ScriptValue::FromVariant(result, true) : ScriptValue();
    WriteBack(host);
    CheckInterrupt();
    if (Failed(hr))
        ThrowHostFailure(object, hr, error, name);
    return value;
}

ScriptValue ScriptEngine::Private::InvokeByName(CDispatchObject* object, const QString& name, uint16_t flags,
                                                std::vector<ScriptValue> arguments,
                                                std::vector<ScriptValue*> references)
{
    if (!object)
        ThrowRuntimeError(kErrObjectNotSet, name);
    const DISPID id = object->DispatchMap().FindName(name);
    if (id == DISPID_UNKNOWN)
        ThrowRuntimeError(kErrNoMember, name);
    return Invoke(object, id, name, flags, std::move(arguments), std::move(references));
}

void ScriptEngine::Private::CallMemberStatement(CDispatchObject* object, const QString& name,
                                                std::vector<ScriptValue> arguments,
                                                std::vector<ScriptValue*> references)
{
    if (!object)
        ThrowRuntimeError(kErrObjectNotSet, name);
    const DISPID id = object->DispatchMap().FindName(name);
    if (id == DISPID_UNKNOWN)
        ThrowRuntimeError(kErrNoMember, name);
    const DispatchMember* member = object->DispatchMap().FindId(id);
    if (member && IsPropertyKind(member->kind) && !arguments.empty()
        && arguments.size() == member->parameters.size() + 1) {
        // "obj.Prop value": the value goes into the property.
        ScriptValue value = std::move(arguments.back());
        arguments.pop_back();
        if (value.IsObject() && member->result != VT_DISPATCH && member->result != VT_VARIANT)
            value = ReadDefault(value);
        PutMember(object, id, name, std::move(arguments), std::move(value));
        return;
    }
    Invoke(object, id, name, DISPATCH_METHOD, std::move(arguments), std::move(references));
}

void ScriptEngine::Private::PutMember(CDispatchObject* object, int32_t id, const QString& name,
                                      std::vector<ScriptValue> indexes, ScriptValue value)
{
    if (!object)
        ThrowRuntimeError(kErrObjectNotSet, name);
    if (id == DISPID_UNKNOWN) {
        id = object->DispatchMap().FindName(name);
        if (id == DISPID_UNKNOWN)
            ThrowRuntimeError(kErrNoMember, name);
    }
    const DispatchMember* member = object->DispatchMap().FindId(id);
    if (member && !member->put && member->get && id != DISPID_VALUE) {
        // No setter: the member's value is an object whose default member takes the value.
        ScriptValue inner = Invoke(object, id, name, DISPATCH_PROPERTYGET, std::move(indexes));
        if (!inner.IsObject() || !inner.ObjectValue())
            ThrowRuntimeError(kErrIllegalAssignment, name);
        PutMember(inner.ObjectValue(), DISPID_VALUE, name, {}, std::move(value));
        return;
    }
    std::vector<ScriptValue> arguments = std::move(indexes);
    arguments.push_back(std::move(value));
    Invoke(object, id, name, DISPATCH_PROPERTYPUT, std::move(arguments));
}

} // namespace orvia::vbscript
