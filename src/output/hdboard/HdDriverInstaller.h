#pragma once

// Installs the HD board's kernel driver again (after the board changed
// between its SD and HD modes): the installer "wdreg" of the program's own
// folder, run with the arguments "-inf", the program folder's
// "SolvaneHD.inf" and "install" (no shell, the current folder unchanged),
// waited for up to 30 seconds and then one second more. An installer that
// is missing, or not a file the program folder's checks accept, is logged
// and nothing runs.

#include <string>

namespace orvia {

class IHdBoardClock;

// True when the installer ran and ended with 0.
bool InstallHdKernelDriver(const std::string& programFolder, IHdBoardClock& clock);

} // namespace orvia
