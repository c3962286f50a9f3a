#pragma once

// CDSNCreateDialog: "Create Data Source": a new desktop database file, or
// a new database on a server (optionally filled from a desktop file).

#include "assetbrowser/datasources/DataSourceTabDialog.h"

namespace orvia::assetbrowser {

class CDSNCreateFilePage;
class CDSNCreateServerPage;

class CDSNCreateDialog : public CDataSourceTabDialog
{
public:
    CDSNCreateDialog(const DataSourceDialogHooks& hooks, QWidget* parent = nullptr);

    CDSNCreateFilePage* FilePage() const { return m_file; }
    CDSNCreateServerPage* ServerPage() const { return m_server; }

private:
    CDSNCreateFilePage* m_file = nullptr;
    CDSNCreateServerPage* m_server = nullptr;
};

} // namespace orvia::assetbrowser
