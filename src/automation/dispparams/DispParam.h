#pragma once

// CDispParam: reads a script's object (an array a script built) member by
// member through IScriptObject. The constructor and the readers raise a
// CDispatchException carrying the failing HRESULT.

#include "platform/dispatch/DispatchTypes.h"
#include "platform/dispatch/Variant.h"

#include <QString>

#include <cstdint>

namespace orvia {
class CDispatchObject;
}

namespace orvia::automation {

class IScriptObject;

class CDispParam
{
public:
    // `value` must be an object (VT_DISPATCH), else E_INVALIDARG is raised;
    // an object that is no script object raises E_NOINTERFACE.
    explicit CDispParam(const Variant& value);
    virtual ~CDispParam();
    CDispParam(const CDispParam&) = delete;
    CDispParam& operator=(const CDispParam&) = delete;

    // The member's id, created empty when it does not exist.
    DISPID GetDispIdOfName(const QString& name);
    // The member read as a 32-bit integer: 16-bit values sign-extended,
    // 32-bit as they are, reals truncated toward zero, a signed byte read as
    // unsigned, an object by its member "0"; any other kind raises E_INVALIDARG.
    int32_t GetInt(DISPID id);
    int32_t GetIntByName(const QString& name);

private:
    CDispParam(const Variant& value, int nesting);
    int32_t ReadInt(const Variant& value) const;

    int m_nesting = 0;                   // objects followed through "0" to reach this one
    CDispatchObject* m_object = nullptr; // holds one reference
    IScriptObject* m_script = nullptr;
};

} // namespace orvia::automation
