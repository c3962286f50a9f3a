#include "pel/object/Result.h"

#include <cerrno>

namespace orvia::pel {

HRESULT ErrorFromWin32(int32_t code)
{
    switch (static_cast<uint32_t>(code)) {
    case 0: return PEL_OK;
    case 0x80004001u: return PEL_E_NOTIMPL;
    case 0x8007000Eu: return PEL_E_OUTOFMEMORY;
    case 0x80070057u: return PEL_E_INVALIDARG;
    case 2: return PEL_E_FILENOTFOUND;
    case 3: return PEL_E_PATHNOTFOUND;
    case 5: return PEL_E_ACCESSDENIED;
    default: break;
    }
    if (code > 0x5FFF)
        return PEL_E_UNMAPPED;
    return Code(0xA0030000u | (static_cast<uint32_t>(code) & 0x5FFFu));
}

HRESULT ErrorFromErrno(int error)
{
    switch (error) {
    case 0: return ErrorFromWin32(0);
    case ENOENT: return ErrorFromWin32(2);
    case ENOTDIR: return ErrorFromWin32(3);
    case EACCES:
    case EPERM:
    case EEXIST: return ErrorFromWin32(5);
    case ENOMEM: return ErrorFromWin32(static_cast<int32_t>(0x8007000Eu));
    case EINVAL: return ErrorFromWin32(static_cast<int32_t>(0x80070057u));
    default: return PEL_E_UNMAPPED;
    }
}

} // namespace orvia::pel
