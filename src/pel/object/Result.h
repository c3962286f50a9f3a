#pragma once

// Results of the pel library: signed 32-bit words in the manner of COM
// results (non-negative succeeds). The library's own failures all have the
// form 0xA003xxxx; nothing leaves the library as an exception.

#include <cstdint>

namespace orvia::pel {

using HRESULT = int32_t;

constexpr HRESULT Code(uint32_t value) { return static_cast<HRESULT>(value); }

constexpr HRESULT PEL_OK = 0;
constexpr HRESULT PEL_E_INVALIDARG = Code(0xA003F103u);
constexpr HRESULT PEL_E_NOTIMPL = Code(0xA003F105u);
constexpr HRESULT PEL_E_OUTOFMEMORY = Code(0xA0039101u);
constexpr HRESULT PEL_E_PATHNOTFOUND = Code(0xA003A103u);
constexpr HRESULT PEL_E_FILENOTFOUND = Code(0xA003A104u);
constexpr HRESULT PEL_E_ACCESSDENIED = Code(0xA003A105u);
constexpr HRESULT PEL_E_NOTOPEN = Code(0xA003A10Au);
constexpr HRESULT PEL_E_READFAULT = Code(0xA003A10Fu);
constexpr HRESULT PEL_E_WRITEFAULT = Code(0xA003A110u);
constexpr HRESULT PEL_E_MOVEFAILED = Code(0xA003A100u);
constexpr HRESULT PEL_E_SEEKFAILED = Code(0xA003A208u);
constexpr HRESULT PEL_E_FAILED = Code(0xA003F101u);
constexpr HRESULT PEL_E_NOTFOUND = Code(0xA003F119u);
constexpr HRESULT PEL_E_RANGE = Code(0xA003F11Au);
constexpr HRESULT PEL_E_FAIL = Code(0xA003F1F0u);
constexpr HRESULT PEL_E_UNMAPPED = Code(0xA003F1F1u);
constexpr HRESULT PEL_E_NEGATIVECOUNT = Code(0xA003F203u);
constexpr HRESULT PEL_E_BADSIZE = Code(0xA003F205u);
constexpr HRESULT PEL_E_MISSINGPARAM = Code(0xA003B302u);

// Platform results the library passes on or answers itself.
constexpr HRESULT PEL_E_NOINTERFACE = Code(0x80004002u);
constexpr HRESULT PEL_E_PLATFORM_INVALIDARG = Code(0x80070057u);
constexpr HRESULT PEL_E_PENDING = Code(0x8000000Au);
constexpr HRESULT PEL_STG_E_INVALIDFUNCTION = Code(0x80030001u);

// The empty-input answer of the XML parse functions (no document).
constexpr HRESULT PEL_XML_EMPTY_INPUT = 232;

constexpr bool Succeeded(HRESULT hr) { return hr >= 0; }
constexpr bool Failed(HRESULT hr) { return hr < 0; }

// Maps a Windows error code or COM result to the library's family.
HRESULT ErrorFromWin32(int32_t code);
// Maps a C-library errno to the library's family through the matching
// Windows error code (ENOENT: file not found, ENOTDIR: path not found, EACCES,
// EPERM and EEXIST: access denied).
HRESULT ErrorFromErrno(int error);

} // namespace orvia::pel
