#include "output/HResultToScriptError.h"

#include <cstdint>

namespace orvia {

namespace {
constexpr HRESULT kNotImplementedScriptError = static_cast<HRESULT>(0xA001F102u);
constexpr HRESULT kOutOfMemoryScriptError = static_cast<HRESULT>(0xA0019101u);
constexpr HRESULT kFileNotFoundScriptError = static_cast<HRESULT>(0xA001A104u);
constexpr HRESULT kPathNotFoundScriptError = static_cast<HRESULT>(0xA001A103u);
constexpr HRESULT kAccessDeniedScriptError = static_cast<HRESULT>(0xA001A105u);
constexpr uint32_t kSystemErrorBase = 0xA0020000u;
constexpr HRESULT kErrorFileNotFound = 2;
constexpr HRESULT kErrorPathNotFound = 3;
constexpr HRESULT kErrorAccessDenied = 5;
} // namespace

HRESULT MapErrorCode(HRESULT code)
{
    if (code == 0)
        return 0;
    if (code == E_NOTIMPL)
        return kNotImplementedScriptError;
    if (code == E_OUTOFMEMORY)
        return kOutOfMemoryScriptError;
    if (code < 0)
        return code;
    switch (code) {
    case kErrorFileNotFound: return kFileNotFoundScriptError;
    case kErrorPathNotFound: return kPathNotFoundScriptError;
    case kErrorAccessDenied: return kAccessDeniedScriptError;
    default: return static_cast<HRESULT>(kSystemErrorBase | static_cast<uint32_t>(code));
    }
}

} // namespace orvia
