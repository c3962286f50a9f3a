#include "macros/vbscript/ScriptEngine.h"

#include "macros/vbscript/ScriptClassObject.h"
#include "macros/vbscript/ScriptEnginePrivate.h"
#include "macros/vbscript/ScriptErrObject.h"
#include "macros/vbscript/ScriptParser.h"
#include "platform/dispatch/DispatchObject.h"

#include <utility>

namespace orvia::vbscript {

namespace {

QString BudgetText()
{
    return QStringLiteral("The script took more steps than it may");
}

// A result handed out of the engine: the caller owns a reference of an object.
Variant HandedOut(const ScriptValue& value)
{
    if (CDispatchObject* object = value.ObjectValue())
        object->AddRef();
    return value.ToVariant();
}

} // namespace

ScriptEngine::Private::Private() : err(new CScriptErrObject()) {}

ScriptEngine::Private::~Private()
{
    RetireEverything();
    // The script's objects that go now go without their Class_Terminate.
    aliveToken.reset();
    while (!pendingTerminations.empty()) {
        for (CScriptClassObject* object : std::exchange(pendingTerminations, {}))
            object->Discard();
    }
    ReleaseRetired();
    err->Release();
}

void ScriptEngine::Private::BeginOutermost()
{
    interrupted.store(false);
    stepsTaken = 0;
    callDepth = 0;
}

void ScriptEngine::Private::EndCall()
{
    --depth;
    if (depth == 0) {
        ReleaseRetired();
        FlushTerminations();
    }
}

void ScriptEngine::Private::KeepError(const ScriptFailure& failure)
{
    error = ScriptError();
    error.code = failure.code;
    error.number = failure.number;
    error.description = failure.description;
    error.source = failure.source;
    error.line = failure.line;
    error.column = failure.column;
    error.sourceText = failure.sourceText;
}

void ScriptEngine::Private::RetireEverything()
{
    for (auto& unit : units)
        retired.units.push_back(std::move(unit));
    units.clear();
    procedures.clear();
    procedureOrder.clear();
    classes.clear();
    classUnits.clear();
    retired.globals.push_back(std::move(globals));
    globals = VariableMap();
    for (NamedItem& item : items)
        retired.items.push_back(item);
    items.clear();
    for (CScriptClassObject* instance : liveInstances) {
        // One waiting for its Class_Terminate has no reference to take.
        if (instance->RefCount() > 0)
            retired.instances.push_back(ScriptValue::Object(instance));
    }
    err->Clear();
}

void ScriptEngine::Private::ReleaseRetired()
{
    Retired old = std::move(retired);
    retired = Retired();
    for (NamedItem& item : old.items)
        item.object->Release();
    for (const ScriptValue& held : old.instances) {
        VariableMap fields = std::move(InstanceOf(held)->Fields());
        InstanceOf(held)->Fields().clear();
    }
    old.instances.clear();
    // Units and variables go with `old`; variables may hold objects whose
    // release runs host code, which finds the engine consistent.
}

void ScriptEngine::Private::ThrowInterrupt()
{
    ScriptFailure failure;
    {
        std::lock_guard<std::mutex> guard(interruptLock);
        failure.code = interruptCode;
        failure.description = interruptText;
    }
    failure.number = failure.code;
    failure.source = RuntimeErrorSource();
    failure.fatal = true;
    throw failure;
}

void ScriptEngine::Private::ThrowBudget()
{
    ScriptFailure failure;
    failure.code = kStepBudgetExceeded;
    failure.number = kStepBudgetExceeded;
    failure.description = BudgetText();
    failure.source = RuntimeErrorSource();
    failure.fatal = true;
    throw failure;
}

void ScriptEngine::Private::AddUnit(const QString& text, const SourceUnit** added)
{
    auto unit = std::make_shared<SourceUnit>();
    ScriptFailure failure;
    if (!ScriptParser::Parse(text, unit.get(), &failure))
        throw failure;
    units.push_back(unit);
    RegisterUnit(*unit);
    if (added)
        *added = unit.get();
    RunUnit(*unit);
}

void ScriptEngine::Private::RegisterUnit(const SourceUnit& unit)
{
    std::shared_ptr<const SourceUnit> owner;
    for (const auto& held : units) {
        if (held.get() == &unit)
            owner = held;
    }
    for (const auto& scriptClass : unit.classes) {
        classes[scriptClass->lower] = scriptClass.get();
        classUnits[scriptClass.get()] = owner;
    }
    for (const auto& procedure : unit.procedures) {
        auto found = procedures.find(procedure->lower);
        if (found != procedures.end()) {
            // A later definition replaces the earlier one in the list too.
            for (const Procedure*& listed : procedureOrder) {
                if (listed == found->second)
                    listed = procedure.get();
            }
            found->second = procedure.get();
        } else {
            procedures.emplace(procedure->lower, procedure.get());
            procedureOrder.push_back(procedure.get());
        }
    }
}

void ScriptEngine::Private::DropUnitWithoutProcedures(const SourceUnit* added)
{
    // A statement's text is kept, once it has run, only when it defines
    // procedures (a Reset meanwhile has retired it already).
    for (auto unit = units.begin(); unit != units.end(); ++unit) {
        if (unit->get() == added) {
            if ((*unit)->procedures.empty() && (*unit)->classes.empty())
                units.erase(unit);
            return;
        }
    }
}

void ScriptEngine::Private::RunUnit(const SourceUnit& unit)
{
    Frame frame;
    frame.unit = &unit;
    ExecuteBlock(unit.statements, frame);
}

const Procedure* ScriptEngine::Private::FindProcedure(const QString& lower) const
{
    const auto found = procedures.find(lower);
    return found == procedures.end() ? nullptr : found->second;
}

const NamedItem* ScriptEngine::Private::FindItem(const QString& lower) const
{
    for (const NamedItem& item : items) {
        if (item.lower == lower)
            return &item;
    }
    return nullptr;
}

const NamedItem* ScriptEngine::Private::FindGlobalMember(const QString& name, int32_t* id) const
{
    for (const NamedItem& item : items) {
        if (!item.globalMembers)
            continue;
        const DISPID found = item.object->DispatchMap().FindName(name);
        if (found != DISPID_UNKNOWN) {
            *id = found;
            return &item;
        }
    }
    return nullptr;
}

ScriptEngine::ScriptEngine() : d(std::make_unique<Private>()) {}

ScriptEngine::~ScriptEngine() = default;

HRESULT ScriptEngine::AddNamedItem(const QString& name, CDispatchObject* object, bool globalMembers)
{
    if (name.isEmpty() || !object)
        return E_INVALIDARG;
    object->AddRef();
    const QString lower = name.toLower();
    for (NamedItem& item : d->items) {
        if (item.lower == lower) {
            CDispatchObject* previous = item.object;
            item.object = object;
            item.name = name;
            item.globalMembers = globalMembers;
            previous->Release();
            return S_OK;
        }
    }
    d->items.push_back({name, lower, object, globalMembers});
    return S_OK;
}

HRESULT ScriptEngine::AddCode(const QString& code)
{
    return d->Enter([&] { d->AddUnit(code, nullptr); });
}

HRESULT ScriptEngine::ExecuteStatement(const QString& statement)
{
    const SourceUnit* added = nullptr;
    const HRESULT hr = d->Enter([&] { d->AddUnit(statement, &added); });
    d->DropUnitWithoutProcedures(added);
    return hr;
}

HRESULT ScriptEngine::Evaluate(const QString& expression, Variant* result)
{
    ScriptValue value;
    // The expression is parsed as the value of an assignment; the unit
    // outlives the call so that its error can quote its line.
    SourceUnit unit;
    const HRESULT hr = d->Enter([&] {
        ScriptFailure failure;
        if (!ScriptParser::Parse(QStringLiteral("[value] = ") + expression, &unit, &failure))
            throw failure;
        if (unit.statements.size() != 1 || unit.statements.front()->kind != StatementKind::Assign
            || !unit.procedures.empty()) {
            ScriptFailure syntax = RuntimeError(kErrSyntax);
            syntax.source = CompileErrorSource();
            syntax.Locate(unit, 1);
            throw syntax;
        }
        Frame frame;
        frame.unit = &unit;
        value = d->Evaluate(*unit.statements.front()->value, frame);
    });
    if (result)
        *result = Succeeded(hr) ? HandedOut(value) : Variant();
    return hr;
}

HRESULT ScriptEngine::Run(const QString& name, std::vector<Variant> arguments, Variant* result)
{
    ScriptValue value;
    const HRESULT hr = d->Enter([&] {
        const Procedure* procedure = d->FindProcedure(name.toLower());
        if (!procedure)
            ThrowRuntimeError(kErrTypeMismatch, name);
        std::vector<ScriptValue> values;
        values.reserve(arguments.size());
        for (const Variant& argument : arguments)
            values.push_back(ScriptValue::FromVariant(argument, false));
        value = d->CallProcedureWith(*procedure, std::move(values), {});
    });
    if (result)
        *result = Succeeded(hr) ? HandedOut(value) : Variant();
    return hr;
}

void ScriptEngine::Reset()
{
    d->RetireEverything();
    if (d->depth == 0) {
        d->ReleaseRetired();
        d->FlushTerminations();
    }
}

std::vector<ScriptProcedure> ScriptEngine::Procedures() const
{
    std::vector<ScriptProcedure> list;
    list.reserve(d->procedureOrder.size());
    for (const Procedure* procedure : d->procedureOrder)
        list.push_back({procedure->name, static_cast<int32_t>(procedure->parameters.size()), procedure->isFunction});
    return list;
}

bool ScriptEngine::HasProcedure(const QString& name) const
{
    return d->FindProcedure(name.toLower()) != nullptr;
}

const ScriptError& ScriptEngine::LastError() const
{
    return d->error;
}

void ScriptEngine::ClearError()
{
    d->error = ScriptError();
}

void ScriptEngine::Interrupt(HRESULT code, const QString& description)
{
    {
        std::lock_guard<std::mutex> guard(d->interruptLock);
        d->interruptCode = code;
        d->interruptText = description;
    }
    d->interrupted.store(true);
}

void ScriptEngine::ClearInterrupt()
{
    d->interrupted.store(false);
}

bool ScriptEngine::IsInterrupted() const
{
    return d->interrupted.load();
}

bool ScriptEngine::IsRunning() const
{
    return d->depth > 0;
}

void ScriptEngine::SetStepBudget(uint64_t steps)
{
    d->stepBudget = steps;
}

} // namespace orvia::vbscript
