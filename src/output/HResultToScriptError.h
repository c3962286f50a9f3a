#pragma once

// MapErrorCode: the program's own error code (0xA00...) of a status of the
// system or the framework, as the automation interface and the script host
// return it: 0 stays 0, E_NOTIMPL becomes 0xA001F102, E_OUTOFMEMORY
// becomes eorvErrOutOfMemory (0xA0019101), other negative values stay as
// they are; the positive system error numbers 2, 3 and 5 (file or path not
// found, access denied) become 0xA001A104, 0xA001A103 and 0xA001A105, other
// positive values are combined with 0xA0020000.

#include "platform/dispatch/HResult.h"

namespace orvia {

HRESULT MapErrorCode(HRESULT code);

} // namespace orvia
