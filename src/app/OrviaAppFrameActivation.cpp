// The application brings a window of its window table forward by the
// table's key name, for a controlling client.

#include "app/FrameActivation.h"
#include "app/OrviaApp.h"
#include "ui/MainFrameWnd.h"

#include <QMdiArea>

bool COrviaApp::ActivateFrameByCaption(const QString& caption)
{
    // Without a main window only the table's dialogs can be found.
    CMainFrameWnd* window = GetMainWindow();
    return orvia::ActivateTableWindow(m_windowTable, window ? window->findChild<QMdiArea*>() : nullptr, caption);
}
