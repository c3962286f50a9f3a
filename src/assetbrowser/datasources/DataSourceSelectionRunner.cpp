#include "assetbrowser/datasources/DataSourceSelectionRunner.h"

#include "assetbrowser/datasources/DSNSelectDialog.h"
#include "assetdb/DataSourceWritable.h"
#include "assetdb/OdbcDataSources.h"

namespace orvia::assetbrowser {

CDataSourceSelectionRunner::CDataSourceSelectionRunner(Runner runner, DataSourceDialogHooks hooks)
    : m_runner(std::move(runner)), m_hooks(std::move(hooks))
{
}

bool CDataSourceSelectionRunner::IsWritableSource(const QString& name) const
{
    QString location;
    if (!assetdb::ResolveDataSource(name, &location))
        return true;
    return assetdb::CheckDataSourceWritable(location,
                                            [this](const PromptRequest& request) { return m_hooks.Ask(request); });
}

bool CDataSourceSelectionRunner::SelectDataSources(QWidget* parent, QString& fontSource, QString& messageSource)
{
    CDSNSelectDialog dialog(fontSource, messageSource, parent);
    const int result = m_runner ? m_runner(dialog) : dialog.exec();
    if (result != QDialog::Accepted)
        return false;
    QString font, message;
    dialog.GetSelectedSources(&font, &message);
    if (font.compare(fontSource, Qt::CaseInsensitive) != 0 && IsWritableSource(font))
        fontSource = font;
    if (message.compare(messageSource, Qt::CaseInsensitive) != 0 && IsWritableSource(message))
        messageSource = message;
    return true;
}

} // namespace orvia::assetbrowser
