#pragma once

// The sound control panel the audio device's Configure opens: the program
// the setting "Sound Control Panel" (section "Settings") names, with its
// arguments, split as a command line is (double quotes group words) and started
// directly, never through a shell, so that nothing in the setting runs but
// the program it names. The call waits, without a time limit, until the
// program ends.

#include <QString>

#include <string>

namespace orvia::devices {

inline constexpr const char* kSoundControlPanelValue = "Sound Control Panel";
// The panel of the machine's sound server when the setting is missing.
inline constexpr const char* kDefaultSoundControlPanel = "pavucontrol";

// The setting's command line (the default when it is missing).
QString SoundControlPanelCommand();
// True when the program started and ended on its own (whatever its exit
// code); false with the reason when the line is empty, the program cannot
// be started or it was killed.
bool RunSoundControlPanel(const QString& commandLine, std::string* error);

} // namespace orvia::devices
