#pragma once

// CDSNImportDialog: "Import Data Source": an existing desktop browser
// database file, or an existing browser database on a server.

#include "assetbrowser/datasources/DataSourceTabDialog.h"

namespace orvia::assetbrowser {

class CDSNImportFilePage;
class CDSNImportServerPage;

class CDSNImportDialog : public CDataSourceTabDialog
{
public:
    CDSNImportDialog(const DataSourceDialogHooks& hooks, QWidget* parent = nullptr);

    CDSNImportFilePage* FilePage() const { return m_file; }
    CDSNImportServerPage* ServerPage() const { return m_server; }

private:
    CDSNImportFilePage* m_file = nullptr;
    CDSNImportServerPage* m_server = nullptr;
};

} // namespace orvia::assetbrowser
