#include "assetbrowser/datasources/DataSourceTabDialog.h"

#include "assetbrowser/datasources/DataSourcePage.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace orvia::assetbrowser {

CDataSourceTabDialog::CDataSourceTabDialog(const QString& title, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(title);
    m_tabs = new QTabWidget;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
}

void CDataSourceTabDialog::AddPages(CDataSourcePage* file, CDataSourcePage* server)
{
    m_tabs->addTab(file, QStringLiteral("Database File"));
    m_tabs->addTab(server, QStringLiteral("Server"));
    m_tabs->setCurrentIndex(0);
}

} // namespace orvia::assetbrowser
