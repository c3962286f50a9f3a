// The main window's commands of the legacy character generator Varanox!.

#include "ui/MainFrameWnd.h"

#include "ui/legacy/LegacyExchange.h"

void CMainFrameWnd::OnExportToVaranox()
{
    orvia::ui::CLegacyExchange::ExportToVaranox(this, m_canvasView);
}

void CMainFrameWnd::OnImportFromVaranox()
{
    orvia::ui::CLegacyExchange::ImportFromVaranox(this, m_canvasView);
}
