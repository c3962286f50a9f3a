#include "macros/vbscript/ScriptEngine.h"

#include "platform/dispatch/DispatchObject.h"

#include <atomic>
#include <utility>

namespace orvia::vbscript {

struct ScriptEngine::Private
{
    struct NamedItem
    {
        QString name;
        CDispatchObject* object = nullptr;
        bool globalMembers = false;
    };

    std::vector<NamedItem> items;
    ScriptError error;
    std::atomic<bool> interrupted{false};
    HRESULT interruptCode = S_OK;
    QString interruptText;
    uint64_t stepBudget = 0;
    PromptService* prompts = nullptr;
    int depth = 0;

    void ReleaseItems()
    {
        for (NamedItem& item : items)
            item.object->Release();
        items.clear();
    }
    HRESULT NotYet()
    {
        error = ScriptError();
        error.code = E_NOTIMPL;
        error.number = E_NOTIMPL;
        error.description = QStringLiteral("The script interpreter is not complete yet");
        return E_NOTIMPL;
    }
};

ScriptEngine::ScriptEngine() : d(std::make_unique<Private>()) {}

ScriptEngine::~ScriptEngine()
{
    d->ReleaseItems();
}

HRESULT ScriptEngine::AddNamedItem(const QString& name, CDispatchObject* object, bool globalMembers)
{
    if (name.isEmpty() || !object)
        return E_INVALIDARG;
    object->AddRef();
    for (Private::NamedItem& item : d->items) {
        if (item.name.compare(name, Qt::CaseInsensitive) == 0) {
            item.object->Release();
            item.object = object;
            item.globalMembers = globalMembers;
            return S_OK;
        }
    }
    d->items.push_back({name, object, globalMembers});
    return S_OK;
}

HRESULT ScriptEngine::AddCode(const QString&) { return d->NotYet(); }
HRESULT ScriptEngine::ExecuteStatement(const QString&) { return d->NotYet(); }
HRESULT ScriptEngine::Evaluate(const QString&, Variant*) { return d->NotYet(); }
HRESULT ScriptEngine::Run(const QString&, std::vector<Variant>, Variant*) { return d->NotYet(); }

void ScriptEngine::Reset()
{
    d->ReleaseItems();
    d->error = ScriptError();
}

std::vector<ScriptProcedure> ScriptEngine::Procedures() const { return {}; }
bool ScriptEngine::HasProcedure(const QString&) const { return false; }
const ScriptError& ScriptEngine::LastError() const { return d->error; }
void ScriptEngine::ClearError() { d->error = ScriptError(); }

void ScriptEngine::Interrupt(HRESULT code, const QString& description)
{
    d->interruptCode = code;
    d->interruptText = description;
    d->interrupted.store(true);
}

void ScriptEngine::ClearInterrupt() { d->interrupted.store(false); }
bool ScriptEngine::IsInterrupted() const { return d->interrupted.load(); }
bool ScriptEngine::IsRunning() const { return d->depth > 0; }
void ScriptEngine::SetStepBudget(uint64_t steps) { d->stepBudget = steps; }
void ScriptEngine::SetPromptService(PromptService* prompts) { d->prompts = prompts; }

} // namespace orvia::vbscript
