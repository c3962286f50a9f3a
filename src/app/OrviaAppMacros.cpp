// The macros in the application's life: the macro state and its services
// come early (before the windows that ask whether a macro runs), the
// script engine at the macro step of start-up with the macro documents,
// the shot box and the start-up macro files, and all of it goes at
// shutdown after a running macro was asked to stop.

#include "app/OrviaApp.h"

#include "automation/ports/MacroDispatchLinks.h"
#include "document/RecentFileList.h"
#include "document/TimelineDoc.h"
#include "document/ports/MacroEngine.h"
#include "macros/controls/ShotBoxMacroChoices.h"
#include "mainframe/MainFrame.h"
#include "macros/editor/MacroDocTemplate.h"
#include "macros/selection/SelectionFactory.h"
#include "macros/shotbox/MacroShotBoxWindow.h"
#include "macros/state/MacroHost.h"
#include "macros/grammar/MacroHotKeys.h"
#include "platform/log/Logger.h"
#include "platform/paths/PathService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/MacroRecording.h"
#include "ui/MainFrameWnd.h"
#include "ui/ports/MacroChoices.h"
#include "ui/ports/ShotBoxDisplay.h"
#include "views/ports/SelectionObjects.h"

#include <QMdiArea>

namespace {

// The start-up macro file, in the data folder.
constexpr const char* kStartupMacroFile = "Orvia.orv";

} // namespace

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
    // The macro document type exists while macros do.
    m_macroDocuments = std::make_unique<orvia::macros::CMacroDocTemplate>();
    QMdiArea* area = GetMainWindow() ? GetMainWindow()->findChild<QMdiArea*>() : nullptr;
    m_macroDocuments->SetFrameArea(area);
    m_macroDocuments->SetRecentFileHook([this](const QString& path) {
        if (!m_document)
            return;
        CRecentFileList& recent = m_document->RecentFiles();
        if (recent.Add(path))
            recent.WriteList();
    });
    orvia::InstallService<orvia::macros::CMacroDocTemplate>(m_macroDocuments.get());
    m_macros->CreateScriptSite();
    if (!m_macros->ScriptSite())
        return;
    m_splash.Show("Macro Engine Initialized.");
    StartMacroDocuments();
}

void COrviaApp::StartMacroDocuments()
{
    CLogger& logger = CLogger::Instance();
    logger.Log(1, "Main", "   InitMenuKeyCaps()");
    // The captions of the operator's keyboard layout.
    orvia::CMainFrame* frame = GetMainFrame();
    orvia::macros::InitMenuKeyCaps(frame ? frame->GetActiveKeyboardLayout() : QString());
    logger.Log(1, "Main", "   CreateShotBox()");
    m_shotBoxWindow = std::make_unique<orvia::macros::CMacroShotBoxWindow>(*m_macros);
    m_shotBoxWindow->SetFrameArea(GetMainWindow() ? GetMainWindow()->findChild<QMdiArea*>() : nullptr);
    orvia::InstallService<orvia::ui::IShotBoxDisplay>(m_shotBoxWindow.get());
    m_splash.Show(m_shotBoxWindow->CreateShotBox() == 0 ? "Macro Control Panel Initialized"
                                                        : "Macro Control Panel did not initialize");
    m_macroChoices = std::make_unique<orvia::macros::CShotBoxMacroChoices>();
    orvia::InstallService<orvia::ui::IMacroChoices>(m_macroChoices.get());
    logger.Log(1, "Main", "   LoadMacroDocument(...)");
    if (orvia::macros::RunMacroDocument(QString(), false) == 0)
        m_splash.Show("Macro file loaded");
    logger.Log(1, "SplashScreen", "Searching for Orvia.orv macro file...");
    const QString startup = QString::fromStdString(orvia::ServiceOrDefault<orvia::PathService>().DataFolder()) + QLatin1Char('/')
        + QString::fromLatin1(kStartupMacroFile);
    const int32_t result = orvia::macros::RunMacroDocument(startup, false);
    if (result != 0)
        logger.Log(3, "Main", "%s: its auto-run macro answered %x", startup.toUtf8().constData(),
                   static_cast<unsigned>(result));
}

void COrviaApp::StopMacros()
{
    if (!m_macros)
        return;
    // The editors close for real from here on.
    m_macros->SetClosing(true);
    m_macros->AbortMacro();
    orvia::InstallService<orvia::ui::IMacroChoices>(nullptr);
    m_macroChoices.reset();
    orvia::InstallService<orvia::ui::IShotBoxDisplay>(nullptr);
    m_shotBoxWindow.reset();
    orvia::InstallService<orvia::macros::CMacroDocTemplate>(nullptr);
    m_macroDocuments.reset();
    m_macros->DestroyScriptSite();
    orvia::InstallService<orvia::views::ISelectionObjects>(nullptr);
    orvia::InstallService<orvia::automation::IMacroDispatchLinks>(nullptr);
    orvia::InstallService<orvia::IMacroRecorder>(nullptr);
    orvia::InstallService<orvia::IMacroEngine>(nullptr);
    orvia::InstallService<orvia::macros::CMacroHost>(nullptr);
}
