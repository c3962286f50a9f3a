#pragma once

// Message files of many plain group nodes, written through the program's own
// save path: what the tests of bounded and stoppable loads read.

#include <cstdint>
#include <string>

namespace orvia::test {

// Writes `nodes` group nodes as the message file `path`; false when the save
// failed.
bool WriteGroupMessage(const std::string& path, int32_t nodes);

} // namespace orvia::test
