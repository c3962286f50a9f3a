#include "ui/effectdialogs/SplineEditor.h"

#include "ui/effectdialogs/TypeOnCurveDlg.h"

#include <QCoreApplication>
#include <QThread>

namespace orvia::ui {

CSplineEditor::CSplineEditor(DialogRunner runner, QWidget* parent) : m_runner(std::move(runner)), m_parent(parent) {}

bool CSplineEditor::Edit(CFxData& path, SplineEditSettings& settings)
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        return false;
    }
    CTypeOnCurveDlg dialog(path, settings, m_parent);
    if (RunDialog(m_runner, dialog) != QDialog::Accepted) {
        return false;
    }
    settings = dialog.Settings();
    return true;
}

} // namespace orvia::ui
