#include "ui/BrowserPreferencesPage.h"

#include "core/preferences/Preferences.h"
#include "platform/services/ServiceSlot.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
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
    m_sources = new QTreeWidget;
    m_sources->setRootIsDecorated(false);
    m_sources->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Filename")});
    FillSources();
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
    const bool browser = Service<ui::IBrowserDataSources>() != nullptr;
    for (QPushButton* button : {m_create, m_import, m_delete, m_advanced})
        button->setEnabled(browser);
    connect(m_create, &QPushButton::clicked, this, [this] {
        if (ui::IBrowserDataSources* sources = Service<ui::IBrowserDataSources>())
            AddSource(sources->CreateSource(this));
    });
    connect(m_import, &QPushButton::clicked, this, [this] {
        if (ui::IBrowserDataSources* sources = Service<ui::IBrowserDataSources>())
            AddSource(sources->ImportSource(this));
    });
    connect(m_delete, &QPushButton::clicked, this, [this] { DeleteSelectedSource(); });
    connect(m_advanced, &QPushButton::clicked, this, [this] { OpenAdministrator(); });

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

void CBrowserPreferencesPage::FillSources()
{
    const ui::IBrowserDataSources* sources = Service<ui::IBrowserDataSources>();
    if (!sources)
        return;
    for (const ui::BrowserDataSource& source : sources->List())
        new QTreeWidgetItem(m_sources, {source.name, source.location});
    if (m_sources->topLevelItemCount() > 0)
        m_sources->setCurrentItem(m_sources->topLevelItem(0));
}

void CBrowserPreferencesPage::TakeSelectedSource(QLabel* name)
{
    const QList<QTreeWidgetItem*> selected = m_sources->selectedItems();
    if (!selected.isEmpty())
        name->setText(selected.constFirst()->text(0).trimmed());
}

void CBrowserPreferencesPage::AddSource(const std::optional<ui::BrowserDataSource>& source)
{
    if (!source)
        return;
    auto* row = new QTreeWidgetItem(m_sources, {source->name, source->location});
    m_sources->setCurrentItem(row);
}

void CBrowserPreferencesPage::DeleteSelectedSource()
{
    ui::IBrowserDataSources* sources = Service<ui::IBrowserDataSources>();
    const QList<QTreeWidgetItem*> selected = m_sources->selectedItems();
    if (!sources || selected.isEmpty())
        return;
    QTreeWidgetItem* row = selected.constFirst();
    if (sources->DeleteSource(row->text(0), this))
        delete row;
}

void CBrowserPreferencesPage::OpenAdministrator()
{
    if (ui::IBrowserDataSources* sources = Service<ui::IBrowserDataSources>())
        sources->OpenAdministrator();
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
