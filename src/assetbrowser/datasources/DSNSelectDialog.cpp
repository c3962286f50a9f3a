#include "assetbrowser/datasources/DSNSelectDialog.h"

#include "ui/DataSourceListCtrl.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvia::assetbrowser {

namespace {

QLabel* SunkenSourceName(const QString& name)
{
    auto* label = new QLabel(name);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return label;
}

} // namespace

CDSNSelectDialog::CDSNSelectDialog(const QString& fontSource, const QString& messageSource, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Select Data Source"));
    m_sources = new ui::CDataSourceListCtrl;
    m_setFont = new QPushButton(QStringLiteral("Set &Font Source"));
    m_setMessage = new QPushButton(QStringLiteral("Set &Message Source"));
    m_fontSource = SunkenSourceName(fontSource);
    m_messageSource = SunkenSourceName(messageSource);
    m_create = new QPushButton(QStringLiteral("&Create New..."));
    m_import = new QPushButton(QStringLiteral("&Import..."));
    m_delete = new QPushButton(QStringLiteral("&Delete"));
    m_advanced = new QPushButton(QStringLiteral("&Advanced..."));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    m_ok = buttons->button(QDialogButtonBox::Ok);

    const bool browser = ui::CDataSourceListCtrl::HasSources();
    for (QPushButton* button : {m_create, m_import, m_delete, m_advanced})
        button->setEnabled(browser);
    connect(m_setFont, &QPushButton::clicked, this, [this] { TakeSelected(m_fontSource); });
    connect(m_setMessage, &QPushButton::clicked, this, [this] { TakeSelected(m_messageSource); });
    connect(m_create, &QPushButton::clicked, this, [this] {
        m_sources->CreateSource(this);
        FollowRows();
    });
    connect(m_import, &QPushButton::clicked, this, [this] {
        m_sources->ImportSource(this);
        FollowRows();
    });
    connect(m_delete, &QPushButton::clicked, this, [this] {
        m_sources->DeleteSelectedSource(this);
        FollowRows();
    });
    connect(m_advanced, &QPushButton::clicked, this, [this] { m_sources->OpenAdministrator(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* names = new QFormLayout;
    names->addRow(m_setFont, m_fontSource);
    names->addRow(m_setMessage, m_messageSource);
    auto* sourceButtons = new QHBoxLayout;
    for (QPushButton* button : {m_create, m_import, m_delete, m_advanced})
        sourceButtons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_sources);
    layout->addLayout(names);
    layout->addLayout(sourceButtons);
    layout->addWidget(buttons);
    FollowRows();
}

void CDSNSelectDialog::TakeSelected(QLabel* name)
{
    if (m_sources->GetSelectedIndex() >= 0)
        name->setText(m_sources->GetSelectedName().trimmed());
}

void CDSNSelectDialog::FollowRows()
{
    m_ok->setEnabled(m_sources->topLevelItemCount() > 0);
}

bool CDSNSelectDialog::GetSelectedSources(QString* fontSource, QString* messageSource) const
{
    *fontSource = m_fontSource->text();
    *messageSource = m_messageSource->text();
    return true;
}

} // namespace orvia::assetbrowser
