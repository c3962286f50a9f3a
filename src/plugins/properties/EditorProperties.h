#pragma once

// CEditorProperties: what an editor component of a namespace is handed
// with the root object when it runs ("Execute"): the object's namespace of
// that name, its properties, the object itself, and the means to rebuild
// the object after its values changed. The object is reached through its
// node's liveness token: once it is deleted every member answers "invalid
// item". The namespace is looked up on the object at each call.
//
// Members: "Count", "ByIndex" (a new CEditorProperty; nothing out of range),
// "ByName" (name, ignore case: a boolean that is true compares without
// case; nothing when absent), "OwnerElement" (the object's element proxy),
// "Namespace", "DisplayEditor" (runs the editor registered for the object's
// class and this namespace; whether it ran) and "PostProcess" (rebuilds the
// object: the canvas's context made current, the object refreshed, the
// canvas views told its node changed; true with an object).

#include "automation/elements/ElementTarget.h"
#include "platform/dispatch/DispatchObject.h"

#include <QString>

#include <cstdint>

class CCustProps;
class CPrimitive;

namespace orvia::plugins {

class CCustomProperties;

class CEditorProperties : public CDispatchObject
{
public:
    CEditorProperties(CPrimitive* primitive, int32_t classId, CCustomProperties& registry, QString nameSpace);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CEditorProperties"; }

    int32_t GetCount();
    CDispatchObject* GetByIndex(int32_t index);
    CDispatchObject* GetByName(const QString& name, const Variant& ignoreCase);
    CDispatchObject* OwnerElement();
    QString GetNamespace();
    bool DisplayEditor();
    bool PostProcess();

    // The object's namespace (null without an object or namespace); valid
    // while the caller is inside Reach.
    CCustProps* ObjectNamespace() const;
    // Runs body() while the object lives; false without one.
    template <class Body>
    bool Reach(Body&& body) const
    {
        return m_target.Reach(std::forward<Body>(body));
    }

protected:
    ~CEditorProperties() override = default;

private:
    automation::CElementTarget m_target;
    int32_t m_classId;
    CCustomProperties& m_registry;
    QString m_namespace;
};

} // namespace orvia::plugins
