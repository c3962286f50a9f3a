#pragma once

// CMacroHost: the process-wide macro state and the entry points the rest of
// the program calls. It holds the script site, the executing flag, the
// macro-support and macros-enabled switches and the closing flag, and it is
// the program's macro engine (IMacroEngine: statements run, the error text,
// the abort), its recorder (IMacroRecorder: whether lines are recorded and
// appending one) and its list of record listeners (IMacroDispatchLinks),
// the last two through the macro shot box (IMacroShotBox) when one exists.
//
// Every entry point answers a result code (MacroCodes.h) and never throws;
// each first checks the engine, then the enabled switch, then the shot box.
// One host exists while the program runs; it runs on the user-interface
// thread (AbortMacro and StopExecutingMacro may come from any thread).

#include "automation/ports/MacroDispatchLinks.h"
#include "document/ports/MacroEngine.h"
#include "scene/ports/MacroRecording.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>

namespace orvia::macros {

class CScriptSite;
class IMacroShotBox;

class CMacroHost final : public IMacroEngine, public IMacroRecorder, public automation::IMacroDispatchLinks
{
public:
    CMacroHost();
    ~CMacroHost() override;
    CMacroHost(const CMacroHost&) = delete;
    CMacroHost& operator=(const CMacroHost&) = delete;

    // Start-up: makes the engine while macro support is on (support goes
    // off when it cannot be made) and runs the first statement; 0 or the
    // error code.
    int32_t CreateScriptSite();
    // Installs a site made elsewhere (tests), replacing any.
    void SetScriptSite(std::unique_ptr<CScriptSite> site);
    // Shutdown: stops a running macro, then lets the engine go.
    void DestroyScriptSite();
    CScriptSite* ScriptSite() const { return m_site.get(); }

    void SetMacroSupport(bool on) { m_support = on; }
    bool IsMacroSupportEnabled() const { return m_support; }
    int32_t SetMacrosEnabled(bool on);
    bool AreMacrosEnabled() const { return m_enabled; }
    void SetClosing(bool closing) { m_closing = closing; }
    bool IsClosing() const { return m_closing; }

    // ---- the entry points ----
    int32_t ExecuteStatement(const QString& statement);
    // 0 when nothing executes or the request went out.
    int32_t AbortMacro();
    // The line appended to the recording, logged on channel "Macros" while
    // logging is on: 0, the status code (no engine, disabled, not
    // recording), 0x80004005 when logging did not take it, or the shot
    // box's answer. A line that does not end with CR LF gets one.
    int32_t RecordMacroLine(const QString& line);
    // "No Macro Engine" without an engine or while macros are disabled.
    QString ErrorText() const;
    int32_t ErrorLine() const;

    // ---- IMacroEngine ----
    int32_t ExecuteMacroStatement(const QString& text) override;
    QString GetMacroErrorText() const override;
    bool HasMacro(const QString& name) const override;
    void StopExecutingMacro() override;
    bool IsMacroExecuting() const override { return m_executing.load(); }
    void SetMacroErrorText(const QString& text) override;

    // ---- IMacroRecorder ----
    bool IsRecording() const override;
    void RecordLine(const QString& line) override { (void)RecordMacroLine(line); }

    // ---- IMacroDispatchLinks ----
    int32_t AddMacroDispatchLink(automation::IMacroDispatchLink& link, CDispatchObject& object) override;
    int32_t RemoveMacroDispatchLink(automation::IMacroDispatchLink& link) override;

private:
    // kMacroNoEngine, kMacroDisabled or 0.
    int32_t EngineStatus() const;
    static IMacroShotBox* ShotBox();
    void LogExecuting(const QString& statement) const;

    std::unique_ptr<CScriptSite> m_site;
    std::atomic<bool> m_executing{false};
    bool m_support = true;
    bool m_enabled = true;
    bool m_closing = false;
};

// The installed host's (Service<CMacroHost>) RecordMacroLine; kMacroNoEngine
// without a host.
int32_t RecordMacroLine(const QString& line);

} // namespace orvia::macros
