#pragma once

// The library's reference-counted string: a 16-bit string that is also a
// CObject and answers the IString interface.

#include "pel/object/Object.h"
#include "pel/stream/Unknown.h"

namespace orvia::pel {

// A holder of 16-bit text. It answers no interface identifier: QueryInterface
// refuses every request and leaves the out pointer untouched.
class IString : public IUnknown {
public:
    virtual const WChar* GetString() = 0;

protected:
    ~IString() = default;
};

class CString : public WString, public CObject, public IString {
public:
    CString();
    // From the current locale's multibyte text; null or empty gives empty text.
    explicit CString(const char* text);
    explicit CString(const WString& text);

    HRESULT QueryInterface(const Guid& iid, void** out) override;
    long AddRef() override;
    long Release() override;
    const WChar* GetString() override;

protected:
    ~CString() override = default;
};

} // namespace orvia::pel
