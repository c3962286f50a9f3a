#pragma once

// HResultToScriptError: the script error code of an HRESULT, as members that
// raise a system failure to a script report it: 0 stays 0, E_OUTOFMEMORY
// becomes eorvErrOutOfMemory (0xA0019101), other negative values stay as
// they are; the positive system error numbers 2, 3 and 5 (file or path not
// found, access denied) become 0xA001A104, 0xA001A103 and 0xA001A105, other
// positive values are combined with 0xA0020000.

#include "platform/dispatch/HResult.h"

namespace orvia {

HRESULT HResultToScriptError(HRESULT code);

} // namespace orvia
