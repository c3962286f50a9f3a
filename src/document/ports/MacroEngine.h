#pragma once

// IMacroEngine: the script engine that runs macro text, as the canvas
// document uses it for a scene's embedded macro and the main frame for the
// remote macro code, macro files met by a read and telling an open inside a
// running macro apart. (Recording lines is the recorder's,
// scene/ports/MacroRecording.h.) The macro host implements
// it and installs it as a service (Service<IMacroEngine>()); without one no
// macro runs: a run answers kNoEngine and the error text is "No Macro Engine".
//
// Implemented by: src/macros/state/MacroHost.h, installed at start-up

#include "platform/services/ServiceSlot.h"

#include <QString>

#include <cstdint>

namespace orvia {

class IMacroEngine
{
public:
    // Result codes (negative as 32-bit values).
    static constexpr int32_t kNoEngine = static_cast<int32_t>(0xA001F201u);
    static constexpr int32_t kMacroDoesNotExist = static_cast<int32_t>(0xA001F20Du);
    static constexpr int32_t kMacroExecuting = static_cast<int32_t>(0xA001F20Eu);

    virtual ~IMacroEngine() = default;
    // Runs the statement text; 0 or more on success, a negative code on
    // failure (kMacroExecuting while another macro runs).
    virtual int32_t ExecuteMacroStatement(const QString& text) = 0;
    // The text of the engine's last error.
    virtual QString GetMacroErrorText() const = 0;
    // Whether a procedure of that name is loaded already.
    virtual bool HasMacro(const QString& name) const = 0;
    // Stops the macro that is executing (none: nothing happens).
    virtual void StopExecutingMacro() = 0;
    // Whether a macro is executing now.
    virtual bool IsMacroExecuting() const = 0;
    // Stores the text as the engine's last error while the engine asks for
    // error texts (a member that reports a failure without raising it).
    virtual void SetMacroErrorText(const QString& text) { (void)text; }
};

// Runs the text through the installed engine; kNoEngine without one.
inline int32_t ExecuteMacroStatement(const QString& text)
{
    IMacroEngine* engine = Service<IMacroEngine>();
    return engine ? engine->ExecuteMacroStatement(text) : IMacroEngine::kNoEngine;
}

inline void SetMacroErrorText(const QString& text)
{
    if (IMacroEngine* engine = Service<IMacroEngine>())
        engine->SetMacroErrorText(text);
}

inline QString GetMacroErrorText()
{
    const IMacroEngine* engine = Service<IMacroEngine>();
    return engine ? engine->GetMacroErrorText() : QStringLiteral("No Macro Engine");
}

} // namespace orvia
