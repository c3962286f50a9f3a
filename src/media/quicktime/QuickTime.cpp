#include "media/quicktime/QuickTime.h"

namespace orvia::qt {

namespace {

constexpr uint32_t kQuickTimeFacility = 0x80A10000u;
constexpr uint32_t kCodeBits = 0xFFFFu;

} // namespace

HRESULT IQuickTime::GetErrorHResult(OSErr error)
{
    if (error == noErr)
        return S_OK;
    return static_cast<HRESULT>(kQuickTimeFacility | (static_cast<uint32_t>(static_cast<uint16_t>(error)) & kCodeBits));
}

// Every call: the layer's answer, or the call's fixed result when the layer
// throws (of any kind: nothing may unwind into a caller of QuickTime).
#define ORVIA_QT_CALL(result, name, params, args, failure)                                                       \
    result IQuickTime::name params                                                                               \
    {                                                                                                            \
        try {                                                                                                    \
            return m_layer.name args;                                                                            \
        } catch (...) {                                                                                          \
            return static_cast<result>(failure);                                                                 \
        }                                                                                                        \
    }
#define ORVIA_QT_VOID_CALL(name, params, args)                                                                   \
    void IQuickTime::name params                                                                                 \
    {                                                                                                            \
        try {                                                                                                    \
            m_layer.name args;                                                                                   \
        } catch (...) {                                                                                          \
        }                                                                                                        \
    }
#include "media/quicktime/QuickTimeCalls.def"
#undef ORVIA_QT_CALL
#undef ORVIA_QT_VOID_CALL

} // namespace orvia::qt
