#include "ui/PathPreferencesPage.h"

#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "ui/dialogs/FolderDlg.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orvia {

namespace {

constexpr std::array<const char*, kAssetKindCount> kKindNames = {
    "Messages", "Templates", "Images", "Playlists", "Effects", "Clip Files", "3D Objects", "Movies", "Fonts",
};

int32_t Ask(const QString& text, const QString& caption, uint32_t type)
{
    PromptRequest request = PromptRequest::FromType(text, type | MB_TOPMOST);
    request.caption = caption;
    return PromptService::Instance().Prompt(request);
}

} // namespace

CPathPreferencesPage::CPathPreferencesPage(const CPreferences& preferences, QWidget* parent)
    : QWidget(parent), m_usage(preferences.PathUsage())
{
    setObjectName(QStringLiteral("Default Paths"));
    for (int i = 0; i < kAssetKindCount; ++i)
        m_folders[static_cast<std::size_t>(i)] = preferences.StoredAssetPath(static_cast<AssetKind>(i));
    m_chooser = [this](const QString& subject, const QString& start) {
        CFolderDlg dialog(subject, start, this);
        return dialog.DoModal() == IDOK ? dialog.Folder() : QString();
    };
    m_list = new QTreeWidget;
    m_list->setHeaderLabels({QStringLiteral("Asset Type"), QStringLiteral("Default Path")});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_filling = true;
    for (int row = 0; row < kAssetKindCount; ++row) {
        auto* item = new QTreeWidgetItem(m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        ShowRow(row);
    }
    m_filling = false;
    m_list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_hierarchy = new QPushButton(QStringLiteral("&Create/Select Project Hierarchy"));
    m_alwaysBrowse = new QCheckBox(QStringLiteral("&Always Browse To Specified Path"));
    m_alwaysBrowse->setChecked(preferences.PathLoadOption() != 0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(m_hierarchy);
    layout->addWidget(m_alwaysBrowse);
    connect(m_list, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { OnItemChanged(item); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { EditPath(m_list->indexOfTopLevelItem(item)); });
    connect(m_hierarchy, &QPushButton::clicked, this, [this] { CreateHierarchy(); });
}

QString CPathPreferencesPage::KindName(int row)
{
    return QString::fromUtf8(kKindNames[static_cast<std::size_t>(row)]);
}

void CPathPreferencesPage::ShowRow(int row)
{
    QTreeWidgetItem* item = m_list->topLevelItem(row);
    const bool filling = m_filling;
    m_filling = true;
    item->setText(0, KindName(row));
    item->setText(1, m_folders[static_cast<std::size_t>(row)]);
    item->setCheckState(0, (m_usage >> row & 1u) != 0 ? Qt::Checked : Qt::Unchecked);
    m_filling = filling;
}

void CPathPreferencesPage::OnItemChanged(QTreeWidgetItem* item)
{
    if (m_filling)
        return;
    const int row = m_list->indexOfTopLevelItem(item);
    if (row < 0 || row >= kAssetKindCount)
        return;
    const uint32_t bit = 1u << row;
    m_usage = item->checkState(0) == Qt::Checked ? (m_usage | bit) : (m_usage & ~bit);
}

void CPathPreferencesPage::EditPath(int row)
{
    if (row < 0 || row >= kAssetKindCount)
        return;
    QString start = m_folders[static_cast<std::size_t>(row)];
    if (start.size() > 1 && start.endsWith(QLatin1Char('/')))
        start.chop(1);
    const QString chosen = m_chooser(KindName(row), start);
    if (chosen.isEmpty()) {
        Ask(QStringLiteral("Cannot create/select directory"), QString(), MB_OK | MB_ICONWARNING);
        return;
    }
    m_folders[static_cast<std::size_t>(row)] = chosen;
    ShowRow(row);
}

void CPathPreferencesPage::CreateHierarchy()
{
    // No subject: the dialog asks for a root folder.
    const QString root = m_chooser(QString(), QString());
    if (root.isEmpty()) {
        Ask(QStringLiteral("Cannot select/create directory"), QString(), MB_OK | MB_ICONWARNING);
        return;
    }
    for (int row = 0; row < kAssetKindCount; ++row) {
        const QString folder = QDir::cleanPath(root + QLatin1Char('/') + KindName(row));
        bool ok = true;
        if (ValidateFolder(root, folder, &ok) == kCancel)
            return;
        if (!ok)
            continue;
        m_folders[static_cast<std::size_t>(row)] = folder;
        ShowRow(row);
    }
}

int CPathPreferencesPage::ValidateFolder(const QString& old, const QString& folder, bool* ok)
{
    *ok = true;
    if (old == folder)
        return kGoOn;
    if (folder.size() < 2) {
        // The file system's root is always there.
        return kGoOn;
    }
    const QFileInfo info(folder);
    if (info.exists()) {
        if (!info.isDir()) {
            if (Ask(QStringLiteral("A file named \"%1\" exists").arg(folder), QStringLiteral("Cannot create directory!"),
                    MB_OKCANCEL | MB_ICONWARNING) == IDCANCEL)
                return kCancel;
            *ok = false;
        }
        return kGoOn;
    }
    const int32_t answer = Ask(folder, QStringLiteral("Create this directory?"), MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL)
        return kCancel;
    if (answer != IDYES) {
        *ok = false;
        return kGoOn;
    }
    *ok = QDir().mkpath(folder);
    if (!*ok)
        Ask(QStringLiteral("The folder could not be created"), QStringLiteral("Cannot create directory"),
            MB_OK | MB_ICONWARNING);
    return kGoOn;
}

void CPathPreferencesPage::Save(CPreferences& preferences) const
{
    preferences.SetPathUsage(m_usage);
    preferences.SetPathLoadOption(m_alwaysBrowse->isChecked() ? 1 : 0);
    for (int i = 0; i < kAssetKindCount; ++i)
        preferences.SetStoredAssetPath(static_cast<AssetKind>(i), m_folders[static_cast<std::size_t>(i)]);
}

} // namespace orvia
