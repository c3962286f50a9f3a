#pragma once

// CQtPreferencePages: the preference pages of the program's window
// (orvia::IPreferencePages): "Modify preferences" runs the preferences
// dialog (PreferencesDlg.h) modally over the main window. The application
// installs it while its main window lives. When the dialog is gone the
// canvas view is drawn again. The way the dialog runs can be
// replaced (tests answer it in place of the operator). User-interface thread
// only.

#include "mainframe/ports/PreferencePages.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace orvia {

class CPreferencesDlg;

class CQtPreferencePages : public IPreferencePages
{
public:
    // Runs the dialog; QDialog::Accepted when it was closed with OK.
    using Runner = std::function<int(CPreferencesDlg& dialog)>;

    explicit CQtPreferencePages(QWidget* parent);

    bool Run(const QString& caption, CPreferences& preferences) override;
    void SetRunner(Runner runner) { m_runner = std::move(runner); }

private:
    QPointer<QWidget> m_parent;
    Runner m_runner;
};

} // namespace orvia
