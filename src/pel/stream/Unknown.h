#pragma once

// The reference-counting interface every pel interface starts with.

#include "pel/object/Result.h"
#include "pel/stream/Guid.h"

namespace orvia::pel {

class IUnknown {
public:
    virtual HRESULT QueryInterface(const Guid& iid, void** out) = 0;
    virtual long AddRef() = 0;
    virtual long Release() = 0;

protected:
    ~IUnknown() = default;
};

} // namespace orvia::pel
