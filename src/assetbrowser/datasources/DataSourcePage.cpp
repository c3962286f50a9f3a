#include "assetbrowser/datasources/DataSourcePage.h"

#include "assetdb/OdbcDataSources.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvia::assetbrowser {

CDataSourcePage::CDataSourcePage(const DataSourceDialogHooks& hooks, Added added, std::function<void()> close,
                                 QWidget* parent)
    : QWidget(parent), m_hooks(hooks), m_added(std::move(added)), m_close(std::move(close))
{
    m_form = new QFormLayout;
    m_ok = new QPushButton(QStringLiteral("OK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_form);
    layout->addStretch();
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

bool CDataSourcePage::OnOK()
{
    if (!Accept())
        return false;
    m_close();
    return true;
}

void CDataSourcePage::OnCancel()
{
    m_close();
}

bool CDataSourcePage::RefuseTakenName(const QString& name) const
{
    if (!assetdb::IsPlainDataSourceName(name)) {
        m_hooks.Show(QStringLiteral("Cannot configure data source!\n\"%1\" is no data source name").arg(name), true);
        return true;
    }
    if (!assetdb::DataSourceExists(name))
        return false;
    m_hooks.Show(QStringLiteral("Data Source \"%1\" already exists").arg(name), true,
                 QStringLiteral("Duplicate Data Source"));
    return true;
}

QString TrimmedText(const QLineEdit* edit)
{
    return edit->text().trimmed();
}

} // namespace orvia::assetbrowser
