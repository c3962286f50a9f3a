#include "ui/QtPreferencePages.h"

#include "ui/MainFrameWnd.h"
#include "ui/PreferencesDlg.h"

#include "core/preferences/Preferences.h"
#include "mainframe/MainFrame.h"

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
    // The windows page saved: the frame takes its basic-window flags, and
    // the anchoring applies to the open scene windows at once.
    if (result == QDialog::Accepted) {
        if (auto* window = dynamic_cast<CMainFrameWnd*>(m_parent.data())) {
            window->Frame().ApplyDockingFlags();
            window->SetAnchorSceneWindows(preferences.IsOn(PrefInt::AnchorSceneWindows));
        }
    }
    // The canvas view shows what the pages changed once the dialog is gone.
    if (ICanvasView* view = Service<ICanvasView>())
        view->DrawNow();
    return result == QDialog::Accepted;
}

} // namespace orvia
