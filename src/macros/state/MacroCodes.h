#pragma once

// The result codes of the macro entry points: 0 on success, otherwise one
// of these (0xA001 in the high word; negative as 32-bit values). The low
// word of a code is what ThrowMacroError raises to a script.

#include <cstdint>

namespace orvia::macros {

constexpr int32_t MacroResult(uint32_t code)
{
    return static_cast<int32_t>(code);
}

inline constexpr int32_t kMacroOk = 0;
inline constexpr int32_t kMacroOutOfMemory = MacroResult(0xA0019101u);     // the shot box failed to be made
inline constexpr int32_t kMacroNotFound = MacroResult(0xA001F101u);        // key, document, view, procedure...
inline constexpr int32_t kMacroBadArgument = MacroResult(0xA001F103u);
inline constexpr int32_t kMacroAborted = MacroResult(0xA001F104u);
inline constexpr int32_t kMacroInvalidItem = MacroResult(0xA001F200u);     // already listed, or not listed
inline constexpr int32_t kMacroNoEngine = MacroResult(0xA001F201u);
inline constexpr int32_t kMacroDisabled = MacroResult(0xA001F203u);
inline constexpr int32_t kMacroEngineException = MacroResult(0xA001F205u); // not a script error
inline constexpr int32_t kMacroParserFailed = MacroResult(0xA001F206u);
inline constexpr int32_t kMacroHotKeyMapping = MacroResult(0xA001F207u);
inline constexpr int32_t kMacroDuplicate = MacroResult(0xA001F209u);
inline constexpr int32_t kMacroNotRecording = MacroResult(0xA001F20Bu);
inline constexpr int32_t kMacroInvalidName = MacroResult(0xA001F20Cu);
inline constexpr int32_t kMacroDoesNotExist = MacroResult(0xA001F20Du);
inline constexpr int32_t kMacroExecuting = MacroResult(0xA001F20Eu);
inline constexpr int32_t kMacroRecording = MacroResult(0xA001F20Fu);
inline constexpr int32_t kMacroNoShotBox = MacroResult(0xA001F210u);

// The file errors of reading and writing macro files.
inline constexpr int32_t kMacroFileError = MacroResult(0xA001A100u);
inline constexpr int32_t kMacroPathNotFound = MacroResult(0xA001A103u);
inline constexpr int32_t kMacroFileNotFound = MacroResult(0xA001A104u);
inline constexpr int32_t kMacroAccessDenied = MacroResult(0xA001A105u);

// The logger's failure answer (E_FAIL) that a logged recorded line gives
// when the log did not take it.
inline constexpr int32_t kMacroLogFailed = MacroResult(0x80004005u);

// The 16-bit code of "Macros Exiting", which Escape raises into a script.
inline constexpr uint16_t kMacrosExitingCode = 0xF104;

} // namespace orvia::macros
