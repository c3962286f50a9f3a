#include "macros/vbscript/ScriptClassObject.h"

#include <utility>

namespace orvia::vbscript {

namespace {

const QString& TerminateName()
{
    static const QString name = QStringLiteral("class_terminate");
    return name;
}

} // namespace

CScriptClassObject::CScriptClassObject(std::shared_ptr<const SourceUnit> unit, const ScriptClass& scriptClass,
                                       ScriptEngine::Private* engine)
    : m_unit(std::move(unit)), m_class(scriptClass), m_className(scriptClass.name.toUtf8()), m_engine(engine),
      m_engineAlive(engine->aliveToken)
{
    m_engine->liveInstances.insert(this);
}

CScriptClassObject::~CScriptClassObject()
{
    if (!m_engineAlive.expired())
        m_engine->liveInstances.erase(this);
}

const CDispatchMap& CScriptClassObject::DispatchMap() const
{
    static const CDispatchMap map;
    return map;
}

void CScriptClassObject::OnFinalRelease()
{
    if (!m_terminated && !m_engineAlive.expired() && m_class.FindMethod(TerminateName(), ProcedureKind::Sub)) {
        m_terminated = true;
        m_engine->pendingTerminations.push_back(this);
        return;
    }
    delete this;
}

} // namespace orvia::vbscript
