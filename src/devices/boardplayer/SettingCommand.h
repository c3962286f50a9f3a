#pragma once

// RunSettingCommand: runs the program a setting of the section "Settings"
// names, with its arguments (the text split as a command line, quotes
// kept together, no shell), and waits for it to end. A program name
// without a folder is looked for on PATH. An unset setting, or a program
// that cannot be found or started, is logged and answers false.

#include <QString>

namespace orvia::devices {

// True when the program started and ended; *exitCode (when given) its exit status.
bool RunSettingCommand(const QString& setting, int* exitCode);

} // namespace orvia::devices
