#include "automation/dispparams/DispParam.h"

#include "automation/ports/ScriptObject.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/dispatch/DispatchObject.h"

#include <cmath>

namespace orvia::automation {

namespace {

constexpr HRESULT kNoInterface = static_cast<HRESULT>(0x80004002u); // E_NOINTERFACE
// How deep objects inside objects are followed through their member "0".
constexpr int kMaxObjectNesting = 16;

[[noreturn]] void Raise(HRESULT code)
{
    throw CDispatchException(code, QString());
}

} // namespace

CDispParam::CDispParam(const Variant& value) : CDispParam(value, 0) {}

CDispParam::CDispParam(const Variant& value, int nesting) : m_nesting(nesting)
{
    if (value.Type() != VT_DISPATCH)
        Raise(E_INVALIDARG);
    CDispatchObject* object = DispatchOf(value);
    IScriptObject* script = dynamic_cast<IScriptObject*>(object);
    if (!script)
        Raise(kNoInterface);
    m_object = object;
    m_script = script;
    m_object->AddRef();
}

CDispParam::~CDispParam()
{
    if (m_object)
        m_object->Release();
}

DISPID CDispParam::GetDispIdOfName(const QString& name)
{
    DISPID id = DISPID_UNKNOWN;
    const HRESULT hr = m_script->GetDispID(name, true, &id);
    if (Failed(hr))
        Raise(hr);
    return id;
}

int32_t CDispParam::GetInt(DISPID id)
{
    Variant value;
    const HRESULT hr = m_script->GetProperty(id, &value);
    if (Failed(hr))
        Raise(hr);
    return ReadInt(value);
}

int32_t CDispParam::GetIntByName(const QString& name)
{
    return GetInt(GetDispIdOfName(name));
}

int32_t CDispParam::ReadInt(const Variant& value) const
{
    switch (value.Type()) {
    case VT_I2:
        return static_cast<int16_t>(value.Int64());
    case VT_I4:
        return static_cast<int32_t>(value.Int64());
    case VT_R4:
    case VT_R8: {
        const double real = std::trunc(value.Real());
        if (!(real >= -2147483648.0 && real <= 2147483647.0))
            Raise(DISP_E_OVERFLOW);
        return static_cast<int32_t>(real);
    }
    case VT_I1:
        return static_cast<uint8_t>(static_cast<int8_t>(value.Int64()));
    case VT_DISPATCH: {
        if (m_nesting >= kMaxObjectNesting)
            Raise(E_INVALIDARG);
        CDispParam inner(value, m_nesting + 1);
        return inner.GetIntByName(QStringLiteral("0"));
    }
    default:
        Raise(E_INVALIDARG);
    }
}

} // namespace orvia::automation
