#include "assetbrowser/datasources/DSNCreateDialog.h"

#include "assetbrowser/datasources/DSNCreateFilePage.h"
#include "assetbrowser/datasources/DSNCreateServerPage.h"

namespace orvia::assetbrowser {

CDSNCreateDialog::CDSNCreateDialog(const DataSourceDialogHooks& hooks, QWidget* parent)
    : CDataSourceTabDialog(QStringLiteral("Create Data Source"), parent)
{
    const auto added = [this](const ui::BrowserDataSource& source) { NoteAdded(source); };
    const auto close = [this] { ClosePages(); };
    m_file = new CDSNCreateFilePage(hooks, added, close);
    m_server = new CDSNCreateServerPage(hooks, added, close);
    AddPages(m_file, m_server);
}

} // namespace orvia::assetbrowser
