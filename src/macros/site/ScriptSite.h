#pragma once

// CScriptSite: the one script engine of the process, as the macro entry
// points drive it. It owns the interpreter and the root automation object
// scripts see as "Orvia" (with its members also reached by their own
// names), loads the prelude at every reset, adds the code of the macro
// documents, executes statements, and turns a script failure into its
// error code with a readable text ending in "\nat line: n" and the line.
//
// While code runs the Escape key is watched (CMacroEscapeKey); Escape, or
// RequestAbort, stops the running statement with "Macros Exiting"
// (0xA001F104) and closes the prompts the running thread has open. Code
// added while a statement runs shares the registration: Escape stays
// watched until the outermost call ends.
//
// Everything runs on the user-interface thread except RequestAbort.

#include "macros/site/MacroEscapeKey.h"
#include "macros/vbscript/ScriptEngine.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>

namespace orvia {
class CDispatchObject;
}

namespace orvia::macros {

class CScriptSite
{
public:
    // The text of the abort a script stops with.
    static constexpr const char* kMacrosExitingText = "Macros Exiting";

    // The engine with the root object added and the prelude loaded; null
    // (after telling the operator) when it cannot be made.
    static std::unique_ptr<CScriptSite> CreateScriptEngine();
    // A site over a root object of the caller's (tests): the site keeps one
    // reference. Reset has not run yet.
    explicit CScriptSite(CDispatchObject* root);
    ~CScriptSite();
    CScriptSite(const CScriptSite&) = delete;
    CScriptSite& operator=(const CScriptSite&) = delete;

    // Forgets all code and loads the prelude again: 0 or an error code
    // (0xA001F205 when the engine failed in an unexpected way).
    int32_t Reset();
    int32_t AddCode(const QString& code);
    int32_t ExecuteStatement(const QString& statement);

    // A text stored as the last error; an empty one clears it.
    void SetErrorText(const QString& text);
    const QString& ErrorText() const { return m_errorText; }
    int32_t ErrorLine() const { return m_errorLine; }

    // Stops the running statement with "Macros Exiting" and closes the
    // running thread's prompts (any thread; nothing runs: nothing happens
    // beyond the request, which the next call clears).
    void RequestAbort();
    bool HasProcedure(const QString& name) const;
    int EscapeRegistrations() const { return m_escape.RegistrationCount(); }
    vbscript::ScriptEngine& Engine() { return m_engine; }

private:
    enum class ScriptOperation
    {
        Execute,
        AddCode,
    };

    int32_t BuildPrelude();
    int32_t RunScript(const QString& text, ScriptOperation operation);
    QString FormatScriptError(const vbscript::ScriptError& error);

    vbscript::ScriptEngine m_engine;
    CDispatchObject* m_root;         // one reference, given back with the site
    CMacroEscapeKey m_escape;
    std::atomic<int32_t> m_runningThread{0}; // the kernel id of the thread running code (0: none)
    QString m_errorText;
    bool m_errorCleared = true;
    int32_t m_errorLine = 0;
};

} // namespace orvia::macros
