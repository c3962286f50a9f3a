// The macros in the application's life: the macro state and its services
// come early (before the windows that ask whether a macro runs), the
// script engine at the macro step of start-up, and both go at shutdown
// after a running macro was asked to stop.

#include "app/OrviaApp.h"

#include "automation/ports/MacroDispatchLinks.h"
#include "document/ports/MacroEngine.h"
#include "macros/selection/SelectionFactory.h"
#include "macros/state/MacroHost.h"
#include "platform/log/PendingSubsystem.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/MacroRecording.h"
#include "views/ports/SelectionObjects.h"

void COrviaApp::EnableMacroEngine()
{
    m_macros = std::make_unique<orvia::macros::CMacroHost>();
    m_macros->SetMacroSupport(true);
    orvia::InstallService<orvia::macros::CMacroHost>(m_macros.get());
    orvia::InstallService<orvia::IMacroEngine>(m_macros.get());
    orvia::InstallService<orvia::IMacroRecorder>(m_macros.get());
    orvia::InstallService<orvia::automation::IMacroDispatchLinks>(m_macros.get());
    m_selectionFactory = std::make_unique<orvia::macros::CSelectionFactory>();
    orvia::InstallService<orvia::views::ISelectionObjects>(m_selectionFactory.get());
}

void COrviaApp::StartMacroEngine()
{
    if (!m_macros || !m_macros->IsMacroSupportEnabled())
        return;
    m_macros->CreateScriptSite();
    if (!m_macros->ScriptSite())
        return;
    m_splash.Show("Macro Engine Initialized.");
    // The key captions, the shot box and the start-up macro file belong to
    // the macro documents and the shot box.
    orvia::PendingSubsystem("Macro shot box", "CreateShotBox");
    orvia::PendingSubsystem("Macro documents", "LoadMacroDocument");
}

void COrviaApp::StopMacros()
{
    if (!m_macros)
        return;
    m_macros->DestroyScriptSite();
    orvia::InstallService<orvia::views::ISelectionObjects>(nullptr);
    orvia::InstallService<orvia::automation::IMacroDispatchLinks>(nullptr);
    orvia::InstallService<orvia::IMacroRecorder>(nullptr);
    orvia::InstallService<orvia::IMacroEngine>(nullptr);
    orvia::InstallService<orvia::macros::CMacroHost>(nullptr);
}
