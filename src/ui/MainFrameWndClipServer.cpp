// The main window's clip server commands: the configuration of its still
// store and DDR, the canvas exported to it, a still imported from it; and
// the still stores' host list, and the canvas exported to a still store. Each
// runs its dialog modally over the main window with the canvas view (null
// when no canvas is open) as its target.

#include "ui/MainFrameWnd.h"

#include "devices/clipserver/ClipServerDdrHardware.h"
#include "platform/services/ServiceSlot.h"
#include "ui/clipdevices/ClipServerConfigDlg.h"
#include "ui/clipdevices/ClipServerExportDlg.h"
#include "ui/clipdevices/ClipServerImportDlg.h"
#include "ui/clipdevices/StillStoreExportDlg.h"
#include "ui/clipdevices/StillStoreHostsDlg.h"

void CMainFrameWnd::OnClipServerInterface()
{
    CClipServerConfigDlg dialog(orvia::Service<orvia::devices::CClipServerDdrHardware>(), this);
    dialog.exec();
}

void CMainFrameWnd::OnExportToClipServer()
{
    CClipServerExportDlg dialog(m_canvasView, this);
    dialog.exec();
}

void CMainFrameWnd::OnImportFromClipServer()
{
    CClipServerImportDlg dialog(m_canvasView, this);
    dialog.exec();
}

void CMainFrameWnd::OnStillStoreInterface()
{
    CStillStoreHostsDlg dialog(this);
    dialog.exec();
}

void CMainFrameWnd::OnExportToStillStore()
{
    CStillStoreExportDlg::RunExport(m_canvasView, this);
}
