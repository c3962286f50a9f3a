#include "ui/PathPreferencesPage.h"

#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "ui/dialogs/FolderDlg.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <filesystem>
#include <system_error>

namespace orvia {

namespace {

constexpr std::array<const char*, kAssetKindCount> kKindNames = {
    "Messages", "Templates", "Images", "Playlists", "Effects", "Clip Files", "3D Objects", "Movies", "Fonts",
};

int32_t Ask(const QString& text, const QString& caption, uint32_t type)
{
    PromptRequest request = PromptRequest::FromType(text, type | MB_TOPMOST);
    request.caption = caption;
    return orvia::ServiceOrDefault<PromptService>().Prompt(request);
}

// The longest system error text shown.
constexpr int kPathMostErrorText = 80;

// A drive root: the file system's root, or a folder where removable media
// are mounted ("/media/<name>", "/media/<user>/<name>", "/mnt/<name>",
// "/run/media/<user>/<name>").
bool IsPathDriveRoot(const QString& folder)
{
    const QString path = QDir::cleanPath(folder);
    if (path == QLatin1String("/"))
        return true;
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (!path.startsWith(QLatin1Char('/')) || parts.isEmpty())
        return false;
    if (parts.front() == QLatin1String("mnt"))
        return parts.size() == 2;
    if (parts.front() == QLatin1String("media"))
        return parts.size() == 2 || parts.size() == 3;
    return parts.size() == 4 && parts[0] == QLatin1String("run") && parts[1] == QLatin1String("media");
}

enum class PathDriveState { Usable, Missing, Optical };

PathDriveState PathDriveStateOf(const QString& folder)
{
    const QString path = QDir::cleanPath(folder);
    const QStorageInfo storage(path);
    // "/media/<user>" holds mounts itself; other roots must be mounted there.
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const bool userFolder = parts.size() == 2 && parts.front() == QLatin1String("media") && QFileInfo(path).isDir() &&
                            storage.rootPath() != path;
    if (!QFileInfo(path).isDir() || !storage.isValid() || (storage.rootPath() != path && !userFolder))
        return PathDriveState::Missing;
    const QByteArray type = storage.fileSystemType().toLower();
    const QByteArray device = storage.device();
    if (type == "iso9660" || type == "udf" || device.startsWith("/dev/sr") || device.startsWith("/dev/cdrom"))
        return PathDriveState::Optical;
    return PathDriveState::Usable;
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
        if (ValidateDirectory(root, folder, &ok) == kCancel)
            return;
        if (!ok)
            continue;
        m_folders[static_cast<std::size_t>(row)] = folder;
        ShowRow(row);
    }
}

int CPathPreferencesPage::ValidateDirectory(const QString& old, const QString& folder, bool* ok)
{
    return Validate(old, folder, ok, false);
}

int CPathPreferencesPage::ValidateDirectoryA(const QByteArray& old, const QByteArray& folder, bool* ok)
{
    return Validate(QString::fromLocal8Bit(old), QString::fromLocal8Bit(folder), ok, true);
}

int CPathPreferencesPage::Validate(const QString& old, const QString& folder, bool* ok, bool plainDriveBoxes)
{
    *ok = true;
    if (old == folder)
        return kGoOn;
    if (IsPathDriveRoot(folder)) {
        const PathDriveState drive = PathDriveStateOf(folder);
        if (drive == PathDriveState::Usable)
            return kGoOn;
        const QString text = (drive == PathDriveState::Missing ? QStringLiteral("Invalid Drive: ")
                                                           : QStringLiteral("Cannot use CD-ROM drive ")) +
                             folder;
        if (plainDriveBoxes)
            orvia::ServiceOrDefault<PromptService>().Prompt(PromptRequest::FromType(text, MB_OK | MB_ICONWARNING));
        else
            Ask(text, QStringLiteral("Orvia"), MB_OK | MB_ICONWARNING);
        *ok = false;
        return kRefused;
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
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(folder.toStdString()), error);
    *ok = !error && QFileInfo(folder).isDir();
    if (!*ok) {
        QString reason = error ? QString::fromLocal8Bit(error.message()) : QString();
        if (reason.isEmpty())
            reason = QStringLiteral("Unknown Error");
        Ask(reason.left(kPathMostErrorText), QStringLiteral("Cannot create directory"), MB_OK | MB_ICONWARNING);
    }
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
