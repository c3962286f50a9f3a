#pragma once

// The name of the hardware model the system runs as, as the log's first
// line names it: the model code ("System Model" in section "Settings",
// default 99: a workstation without output boards) picks an entry of the
// model-name table (codes 0 to 34 and 99; any other code, or a code whose
// entry is empty, is "Unknown").

#include <QString>

#include <cstdint>

namespace orvia {

inline constexpr int32_t kWorkstationModelCode = 99;

// The model code as the settings hold it now.
int32_t SystemModelCode();
// The table's name for `code`.
QString SystemModelName(int32_t code);

} // namespace orvia
