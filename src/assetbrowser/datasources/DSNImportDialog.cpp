#include "assetbrowser/datasources/DSNImportDialog.h"

#include "assetbrowser/datasources/DSNImportFilePage.h"
#include "assetbrowser/datasources/DSNImportServerPage.h"

namespace orvia::assetbrowser {

CDSNImportDialog::CDSNImportDialog(const DataSourceDialogHooks& hooks, QWidget* parent)
    : CDataSourceTabDialog(QStringLiteral("Import Data Source"), parent)
{
    const auto added = [this](const ui::BrowserDataSource& source) { NoteAdded(source); };
    const auto close = [this] { ClosePages(); };
    m_file = new CDSNImportFilePage(hooks, added, close);
    m_server = new CDSNImportServerPage(hooks, added, close);
    AddPages(m_file, m_server);
}

} // namespace orvia::assetbrowser
