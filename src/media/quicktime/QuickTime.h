#pragma once

// IQuickTime: the one way into QuickTime: one operation per QuickTime call
// (QuickTimeCalls.def), each passing its arguments to the layer behind the
// interface and returning its result. No failure of the layer unwinds into
// the caller: an exception is caught and the call answers a fixed result by
// its kind (an OSErr -2418, an OSStatus or ComponentResult -2418 as a 32-bit
// value, a Boolean false, anything else 0 or null; a call without result
// just returns).
//
// IQuickTimeAtomic (QuickTimeAtomic.h) runs every call under its lock.

#include "media/quicktime/QuickTimeLayer.h"
#include "media/quicktime/QuickTimeTypes.h"
#include "platform/dispatch/HResult.h"

namespace orvia::qt {

class IQuickTime
{
public:
    explicit IQuickTime(IQuickTimeLayer& layer) : m_layer(layer) {}
    virtual ~IQuickTime() = default;
    IQuickTime(const IQuickTime&) = delete;
    IQuickTime& operator=(const IQuickTime&) = delete;

    // 0 stays S_OK; any other code gives 0x80A10000 with the code's 16 bits.
    static HRESULT GetErrorHResult(OSErr error);

#define ORVIA_QT_CALL(result, name, params, args, failure) virtual result name params;
#define ORVIA_QT_VOID_CALL(name, params, args) virtual void name params;
#include "media/quicktime/QuickTimeCalls.def"
#undef ORVIA_QT_CALL
#undef ORVIA_QT_VOID_CALL

private:
    IQuickTimeLayer& m_layer;
};

} // namespace orvia::qt
