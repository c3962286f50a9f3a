#pragma once

// The error boxes of the macro engine, the script editor, the plug-in host
// and the main frame. Each goes through the prompt service (PromptService.h):
// a dialog with the error icon on the user-interface thread, the text logged
// and answered at once when headless or automated.
//
// ErrorBox(format, ...): formats into 1024 characters (a longer text is cut
// at 1023) and shows it.
// ResErrorBox(id, ...): the numbered text of `id` (MessageTexts.h) is the
// format; an id without a text shows "No resource string for id: %d, lib: %s"
// with the id and an empty library name.
// FatalError(format, ...): shows the text titled "Orvia Error - Terminating",
// flushes the log and ends the process with exit code -1 (255 to the parent);
// it does not return.
//
// Formats are always this program's constants: outside text (a file name, a
// script's message) is passed as an argument for a "%s", never as the format.

#include <cstdint>

namespace orvia {

inline constexpr int32_t kErrorBoxTextSize = 1024;
inline constexpr const char* kFatalErrorCaption = "Orvia Error - Terminating";

void ErrorBox(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ResErrorBox(int32_t id, ...);
[[noreturn]] void FatalError(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace orvia
