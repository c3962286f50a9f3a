#pragma once

// What the macro host's tests share: a root object scripts see as "Orvia"
// (its Status is kept, Nested runs a statement through the host while one
// runs, AddNested adds code to the site meanwhile and notes the Escape
// registrations, Ask asks the operator), a macro shot box that keeps what
// it records, and a host with a site over that root installed as the
// program's macro services.

#include "automation/ports/MacroDispatchLinks.h"
#include "macros/ports/ShotBoxRecording.h"
#include "macros/site/ScriptSite.h"
#include "macros/state/MacroCodes.h"
#include "macros/state/MacroHost.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/services/ServiceSlot.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace orvia::test {

class CMacroTestRoot : public CDispatchObject
{
public:
    const CDispatchMap& DispatchMap() const override;
    const char* ClassName() const override { return "CMacroTestRoot"; }

    macros::CMacroHost* host = nullptr;
    QStringList statuses;
    int32_t nestedResult = 0;
    int escapeRegistrationsInside = 0;
    int32_t askAnswer = 0;

protected:
    void OnFinalRelease() override {}
};

class CRecordingShotBox : public macros::IMacroShotBox
{
public:
    bool IsRecording() const override { return recording; }
    void StopRecording() override { recording = false; }
    int32_t AppendRecordedLine(const QString& line) override
    {
        lines.append(line);
        return macros::kMacroOk;
    }
    int32_t AddRecordListener(automation::IMacroDispatchLink& link, CDispatchObject&) override
    {
        listeners.push_back(&link);
        return macros::kMacroOk;
    }
    int32_t RemoveRecordListener(automation::IMacroDispatchLink&) override { return macros::kMacroInvalidItem; }

    bool recording = false;
    QStringList lines;
    std::vector<automation::IMacroDispatchLink*> listeners;
};

// A host whose site runs over `root`, published as the program's macro
// engine, recorder and host for its lifetime.
class MacroHostFixture
{
public:
    explicit MacroHostFixture(CMacroTestRoot& root)
        : m_engine(&host), m_recorder(&host), m_host(&host), m_links(&host)
    {
        root.host = &host;
        auto site = std::make_unique<macros::CScriptSite>(&root);
        resetResult = site->Reset();
        host.SetScriptSite(std::move(site));
    }
    macros::CScriptSite& Site() { return *host.ScriptSite(); }

    macros::CMacroHost host;
    int32_t resetResult = 0;

private:
    ScopedService<IMacroEngine> m_engine;
    ScopedService<IMacroRecorder> m_recorder;
    ScopedService<macros::CMacroHost> m_host;
    ScopedService<automation::IMacroDispatchLinks> m_links;
};

// A Qt application for the tests that need events (the Escape key).
void EnsureMacroTestApplication();

} // namespace orvia::test
