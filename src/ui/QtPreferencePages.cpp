#include "ui/QtPreferencePages.h"

#include "ui/PreferencesDlg.h"

namespace orvia {

CQtPreferencePages::CQtPreferencePages(QWidget* parent) : m_parent(parent) {}

bool CQtPreferencePages::Run(const QString& caption, CPreferences& preferences)
{
    CPreferencesDlg dialog(preferences, caption, m_parent);
    const int result = m_runner ? m_runner(dialog) : dialog.exec();
    return result == QDialog::Accepted;
}

} // namespace orvia
