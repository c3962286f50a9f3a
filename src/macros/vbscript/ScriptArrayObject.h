#pragma once

// CScriptArrayObject: a script array handed to a host member that takes an
// object: a dispatch object over a copy of the array whose elements are its
// members "0", "1", ... (the list arguments read them so). A member asked
// for with `ensure` that does not exist is added empty. A host that hands
// it back to a script is walked by For Each over its elements.

#include "automation/ports/ScriptObject.h"
#include "macros/vbscript/ScriptValue.h"
#include "platform/dispatch/DispatchObject.h"

#include <QString>

#include <memory>
#include <vector>

namespace orvia::vbscript {

class CScriptArrayObject : public CDispatchObject, public automation::IScriptObject
{
public:
    // Starts with one reference, the caller's.
    explicit CScriptArrayObject(std::vector<ScriptValue> elements);

    const CDispatchMap& DispatchMap() const override;
    const char* ClassName() const override { return "CScriptArray"; }

    HRESULT GetDispID(const QString& name, bool ensure, DISPID* id) override;
    HRESULT GetProperty(DISPID id, Variant* value) override;
    // For Each over the elements, as they are when the walk begins.
    HRESULT NewEnum(std::unique_ptr<CDispatchEnumerator>* enumerator) override;

private:
    struct NamedMember
    {
        QString name;
        ScriptValue value;
    };

    std::vector<ScriptValue> m_elements;
    std::vector<NamedMember> m_named; // members that are no element index
};

} // namespace orvia::vbscript
