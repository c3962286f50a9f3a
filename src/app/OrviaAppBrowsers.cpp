// The asset browser's windows at start-up and shutdown: a fresh profile
// opens one browser, any other reopens the ones "save all" stored; the
// window list answers the browser's services while it lives.

#include "app/OrviaApp.h"

#include "assetbrowser/AssetBrowserDatabase.h"
#include "assetbrowser/fonts/RgbFontViewerRunner.h"
#include "assetbrowser/frame/BrowserFrameWnd.h"
#include "assetbrowser/frame/BrowserWindowList.h"
#include "mainframe/MainFrame.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "ui/MainFrameWnd.h"

#include <QMdiArea>

void COrviaApp::StartBrowserWindows()
{
    // A bitmap font's sample opens the font's viewer on a double-click.
    static orvia::assetbrowser::CRgbFontViewerRunner bitmapFontViewer;
    orvia::InstallService<orvia::ui::IBitmapFontViewer>(&bitmapFontViewer);
    if (!m_browserDatabase)
        return;
    orvia::assetbrowser::CBrowserWindowList::Host host;
    host.mdiArea = [this]() -> QMdiArea* { return m_mainFrame ? m_mainFrame->findChild<QMdiArea*>() : nullptr; };
    host.preferences = [this]() -> const orvia::CPreferences* {
        return m_frameCore ? &m_frameCore->Preferences() : nullptr;
    };
    host.programFolder = QString::fromStdString(ProgramFolder());
    m_browserWindows =
        std::make_unique<orvia::assetbrowser::CBrowserWindowList>(m_browserDatabase->BrowserLock(), std::move(host));
    orvia::InstallService<orvia::ui::IBrowserWindows>(m_browserWindows.get());
    orvia::InstallService<orvia::IAssetBrowser>(m_browserWindows.get());
    orvia::InstallService<orvia::automation::IBrowserWindow>(m_browserWindows.get());
    orvia::InstallService<orvia::text::IFontCatalogue>(m_browserWindows.get());
    orvia::InstallService<orvia::ui::IDroppedFontStyles>(m_browserWindows.get());
    if (!m_mainFrame)
        return;
    if (m_freshProfile) {
        if (!m_browserWindows->OpenBrowser())
            CLogger::Instance().Log(3, "SplashScreen", "No browser window: its data sources are invalid");
    } else {
        m_browserWindows->RestoreBrowsers();
    }
    m_shown.browsers = m_browserWindows->Count() > 0;
}

void COrviaApp::StopBrowserWindows()
{
    orvia::InstallService<orvia::ui::IBrowserWindows>(nullptr);
    orvia::InstallService<orvia::IAssetBrowser>(nullptr);
    orvia::InstallService<orvia::automation::IBrowserWindow>(nullptr);
    orvia::InstallService<orvia::text::IFontCatalogue>(nullptr);
    orvia::InstallService<orvia::ui::IDroppedFontStyles>(nullptr);
    orvia::InstallService<orvia::ui::IBitmapFontViewer>(nullptr);
    if (!m_browserWindows)
        return;
    // The frames (and their documents' connections) go while the browser
    // lock still lives.
    for (const QPointer<orvia::assetbrowser::CBrowserFrame>& frame : m_browserWindows->Frames())
        delete frame.data();
    m_browserWindows.reset();
}
