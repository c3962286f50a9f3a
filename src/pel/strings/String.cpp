#include "pel/strings/String.h"

#include "pel/strings/TextConversions.h"

namespace orvia::pel {

CString::CString() = default;

CString::CString(const char* text) : WString(FromLocale(text)) {}

CString::CString(const WString& text) : WString(text) {}

HRESULT CString::QueryInterface(const Guid&, void**)
{
    return PEL_E_NOINTERFACE;
}

long CString::AddRef()
{
    return CObject::AddRef();
}

long CString::Release()
{
    return CObject::Release();
}

const WChar* CString::GetString()
{
    return c_str();
}

} // namespace orvia::pel
