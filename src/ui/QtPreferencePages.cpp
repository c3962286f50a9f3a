#include "ui/QtPreferencePages.h"

#include "ui/PreferencesDlg.h"

#include "mainframe/ports/CanvasView.h"
#include "platform/services/ServiceSlot.h"

namespace orvia {

CQtPreferencePages::CQtPreferencePages(QWidget* parent) : m_parent(parent) {}

bool CQtPreferencePages::Run(const QString& caption, CPreferences& preferences)
{
    int result = QDialog::Rejected;
    {
        CPreferencesDlg dialog(preferences, caption, m_parent);
        result = m_runner ? m_runner(dialog) : dialog.exec();
    }
    // The canvas view shows what the pages changed once the dialog is gone.
    if (ICanvasView* view = Service<ICanvasView>())
        view->DrawNow();
    return result == QDialog::Accepted;
}

} // namespace orvia
