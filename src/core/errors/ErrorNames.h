#pragma once

// GetErrorName(code): the name of one of the program's own error codes
// (the resource, I/O, miscellaneous and macro families, 0xA0019000 and up),
// or the empty text for any other code. The names are logged and shown
// beside the code by the macro engine and the script editor.

#include <cstdint>

namespace orvia {

const char* GetErrorName(uint32_t code);

} // namespace orvia
