#pragma once

// CScriptClassObject: an object of a class the script defines (New Foo):
// its fields and the class whose methods run on it. The interpreter calls
// its members itself; to a host it is an object without members.
//
// It keeps the code that defines its class, so it may outlive a Reset and
// the script's own references. When its last reference goes while its
// engine lives and its class has a Class_Terminate, it is handed to the
// engine, which runs that method at the next safe point (between
// statements, or when the outermost call ends) and then lets it go: no
// script code runs inside a release. A Reset of the engine empties the
// fields of its objects, so that objects holding one another go too.

#include "macros/vbscript/ScriptEnginePrivate.h"
#include "platform/dispatch/DispatchObject.h"

#include <QByteArray>

#include <memory>

namespace orvia::vbscript {

class CScriptClassObject : public CDispatchObject
{
public:
    // Starts with one reference, the caller's.
    CScriptClassObject(std::shared_ptr<const SourceUnit> unit, const ScriptClass& scriptClass,
                       ScriptEngine::Private* engine);

    const CDispatchMap& DispatchMap() const override;
    const char* ClassName() const override { return m_className.constData(); }

    const ScriptClass& Class() const { return m_class; }
    VariableMap& Fields() { return m_fields; }

    // Deletes an object whose last reference went, without its Class_Terminate
    // (its engine is going).
    void Discard() { delete this; }

protected:
    void OnFinalRelease() override;

private:
    ~CScriptClassObject() override;

    std::shared_ptr<const SourceUnit> m_unit;
    const ScriptClass& m_class;
    QByteArray m_className;
    VariableMap m_fields;
    ScriptEngine::Private* m_engine;
    std::weak_ptr<int> m_engineAlive;
    bool m_terminated = false;
};

} // namespace orvia::vbscript
