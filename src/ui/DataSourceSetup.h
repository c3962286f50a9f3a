#pragma once

// CDataSourceSetup: the program's orvia::IDataSourceSetup: the data source
// dialog (CDataSourceDialog) over the main window, shown modally. Unattended
// (headless, prompts suppressed, off the user-interface thread) no dialog
// opens: the answer is Cancel, and the log says so. Tests give their own
// runner.

#include "objects2d/ports/DataSourceChoice.h"

#include <functional>

class QWidget;

namespace orvia::ui {

class CDataSourceDialog;

class CDataSourceSetup : public IDataSourceSetup
{
public:
    // Runs the dialog; QDialog::Accepted for OK.
    using Runner = std::function<int(CDataSourceDialog&)>;

    // `parent` (may be null) must outlive the service.
    explicit CDataSourceSetup(QWidget* parent = nullptr, Runner runner = {});

    bool ChooseDataSource(DataSourceConfig* config) override;
    // The window the dialog opens over (null: none).
    void SetParent(QWidget* parent) { m_parent = parent; }

private:
    QWidget* m_parent;
    Runner m_runner;
};

} // namespace orvia::ui
