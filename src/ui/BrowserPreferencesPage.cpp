#include "ui/BrowserPreferencesPage.h"

#include "core/preferences/Preferences.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvia {

namespace {

constexpr int kAutomaticPageSize = -1;
constexpr int kFirstFixedPageSize = 100;

QLabel* SunkenName(const QString& name)
{
    auto* label = new QLabel(name);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return label;
}

} // namespace

CBrowserPreferencesPage::CBrowserPreferencesPage(const CPreferences& preferences, QWidget* parent)
    : QWidget(parent), m_storedPageSize(preferences.Get(PrefInt::BrowserFetchSize))
{
    setObjectName(QStringLiteral("Browser"));
    m_sources = new ui::CDataSourceListCtrl;
    m_setFont = new QPushButton(QStringLiteral("Set &Font Source"));
    m_setMessage = new QPushButton(QStringLiteral("Set &Message Source"));
    m_fontSource = SunkenName(preferences.FontDataSource());
    m_messageSource = SunkenName(preferences.MessageDataSource());
    m_saveAdds = new QCheckBox(QStringLiteral("File &Save adds to browser"));
    m_saveAdds->setChecked(preferences.IsOn(PrefInt::AutoBrowserSave));
    m_syncFonts = new QCheckBox(QStringLiteral("Sync &TrueType Fonts On Load"));
    m_syncFonts->setChecked(preferences.IsOn(PrefInt::FontBrowserSync));
    m_fixedSize = new QCheckBox;
    m_pageSize = new QLineEdit;
    const bool fixed = m_storedPageSize >= 1;
    m_fixedSize->setChecked(fixed);
    FollowFixedSize(fixed);
    connect(m_fixedSize, &QCheckBox::toggled, this, [this](bool on) { FollowFixedSize(on); });
    connect(m_setFont, &QPushButton::clicked, this, [this] { TakeSelectedSource(m_fontSource); });
    connect(m_setMessage, &QPushButton::clicked, this, [this] { TakeSelectedSource(m_messageSource); });
    m_create = new QPushButton(QStringLiteral("&Create New..."));
    m_import = new QPushButton(QStringLiteral("&Import..."));
    m_delete = new QPushButton(QStringLiteral("&Delete"));
    m_advanced = new QPushButton(QStringLiteral("&Advanced..."));
    const bool browser = ui::CDataSourceListCtrl::HasSources();
    for (QPushButton* button : {m_create, m_import, m_delete, m_advanced})
        button->setEnabled(browser);
    connect(m_create, &QPushButton::clicked, this, [this] { m_sources->CreateSource(this); });
    connect(m_import, &QPushButton::clicked, this, [this] { m_sources->ImportSource(this); });
    connect(m_delete, &QPushButton::clicked, this, [this] { m_sources->DeleteSelectedSource(this); });
    connect(m_advanced, &QPushButton::clicked, this, [this] { m_sources->OpenAdministrator(); });

    auto* sources = new QFormLayout;
    sources->addRow(m_setFont, m_fontSource);
    sources->addRow(m_setMessage, m_messageSource);
    auto* sourceButtons = new QHBoxLayout;
    for (QPushButton* button : {m_create, m_import, m_delete, m_advanced})
        sourceButtons->addWidget(button);
    auto* pageSize = new QGroupBox(QStringLiteral(" Page Size"));
    auto* pageSizeLayout = new QHBoxLayout(pageSize);
    pageSizeLayout->addWidget(m_fixedSize);
    pageSizeLayout->addWidget(m_pageSize);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_sources);
    layout->addLayout(sources);
    layout->addLayout(sourceButtons);
    layout->addWidget(m_saveAdds);
    layout->addWidget(m_syncFonts);
    layout->addWidget(pageSize);
    layout->addStretch();
}

void CBrowserPreferencesPage::TakeSelectedSource(QLabel* name)
{
    if (m_sources->GetSelectedIndex() >= 0)
        name->setText(m_sources->GetSelectedName().trimmed());
}

void CBrowserPreferencesPage::FollowFixedSize(bool fixed)
{
    if (!fixed)
        m_pageSize->setText(QStringLiteral("Auto"));
    else
        m_pageSize->setText(QString::number(m_storedPageSize < 1 ? kFirstFixedPageSize : m_storedPageSize));
}

void CBrowserPreferencesPage::Save(CPreferences& preferences) const
{
    preferences.SetFontDataSource(m_fontSource->text());
    preferences.SetMessageDataSource(m_messageSource->text());
    preferences.Set(PrefInt::AutoBrowserSave, m_saveAdds->isChecked() ? 1 : 0);
    preferences.Set(PrefInt::FontBrowserSync, m_syncFonts->isChecked() ? 1 : 0);
    int size = kAutomaticPageSize;
    if (m_fixedSize->isChecked()) {
        bool number = false;
        const int typed = m_pageSize->text().trimmed().toInt(&number);
        if (number)
            size = typed;
    }
    preferences.Set(PrefInt::BrowserFetchSize, size);
}

} // namespace orvia
