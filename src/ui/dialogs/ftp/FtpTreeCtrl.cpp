#include "ui/dialogs/ftp/FtpTreeCtrl.h"

#include "platform/ftp/FtpConnection.h"

#include <QApplication>
#include <QStyle>

namespace {

constexpr int kFtpItemImageRole = Qt::UserRole + 1;
const QString kFtpPlaceholderText = QStringLiteral("1");
const QString kFtpDefaultDriveRoot = QStringLiteral("C/");

// The wait cursor for as long as the server is asked.
class FtpWaitCursor
{
public:
    FtpWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~FtpWaitCursor() { QApplication::restoreOverrideCursor(); }
    FtpWaitCursor(const FtpWaitCursor&) = delete;
    FtpWaitCursor& operator=(const FtpWaitCursor&) = delete;
};

QIcon FtpItemIcon(int image)
{
    QStyle* style = QApplication::style();
    switch (image) {
    case CFTPTreeCtrl::kFolderImage: return style->standardIcon(QStyle::SP_DirIcon);
    case CFTPTreeCtrl::kFileImage: return style->standardIcon(QStyle::SP_FileIcon);
    default: return style->standardIcon(QStyle::SP_MessageBoxWarning);
    }
}

} // namespace

CFTPTreeCtrl::CFTPTreeCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    connect(this, &QTreeWidget::itemExpanded, this, &CFTPTreeCtrl::OnExpandingOrCollapsing);
    connect(this, &QTreeWidget::itemCollapsed, this, &CFTPTreeCtrl::OnExpandingOrCollapsing);
    connect(this, &QTreeWidget::currentItemChanged, this, &CFTPTreeCtrl::OnCurrentChanging);
}

int CFTPTreeCtrl::ImageOf(const QTreeWidgetItem* item)
{
    return item ? item->data(0, kFtpItemImageRole).toInt() : kAlertImage;
}

QTreeWidgetItem* CFTPTreeCtrl::AddItem(QTreeWidgetItem* parent, const QString& text, int image)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, text);
    item->setData(0, kFtpItemImageRole, image);
    item->setIcon(0, FtpItemIcon(image));
    if (image == kFileImage && !FilesSelectable())
        item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
    return item;
}

void CFTPTreeCtrl::Populate(orvia::CFtpConnection* connection, const QString& path, bool showFiles)
{
    // A name of the path that is not found ends the descent: the deepest
    // folder found so far is the current one.
    QTreeWidgetItem* lastFolder = BuildTree(connection, path, showFiles);
    if (lastFolder)
        setCurrentItem(lastFolder);
}

QTreeWidgetItem* CFTPTreeCtrl::BuildTree(orvia::CFtpConnection* connection, const QString& path, bool showFiles)
{
    FtpWaitCursor wait;
    m_showFiles = showFiles;
    clear();
    m_connection = connection;

    QString rootText = QStringLiteral("/");
    if (m_driveRoot) {
        rootText = kFtpDefaultDriveRoot;
        if ((path.size() == 1 && path[0] != QLatin1Char('/')) || (path.size() > 1 && path[1] == QLatin1Char('/')))
            rootText[0] = path[0];
    }
    QTreeWidgetItem* root = AddItem(nullptr, rootText, kFolderImage);
    AddItem(root, rootText, kFolderImage);
    root->setExpanded(true);
    if (root->childCount() == 0) {
        setRootIsDecorated(false);
        return nullptr;
    }
    setRootIsDecorated(true);

    QString rest = path;
    if (m_driveRoot && rest.size() > 1 && rest[1] == QLatin1Char('/'))
        rest.remove(0, 1);
    QTreeWidgetItem* current = root;
    QTreeWidgetItem* lastFolder = nullptr;
    while (!rest.isEmpty()) {
        const qsizetype slash = rest.indexOf(QLatin1Char('/'));
        QString component;
        if (slash < 0) {
            component = rest;
            rest.clear();
        } else if (slash > 0) {
            component = rest.left(slash);
            rest = rest.mid(slash + 1);
        } else {
            rest.remove(0, 1);
            continue;
        }
        QTreeWidgetItem* found = nullptr;
        for (int i = 0; i < current->childCount() && !found; ++i) {
            if (current->child(i)->text(0) == component)
                found = current->child(i);
        }
        if (!found)
            break;
        current = found;
        if (found->childCount() > 0) {
            lastFolder = found;
            found->setExpanded(true);
        } else {
            QFont bold = found->font(0);
            bold.setBold(true);
            found->setFont(0, bold);
            found->setSelected(true);
        }
    }
    return lastFolder;
}

void CFTPTreeCtrl::ListFolder(const QString& folderPath, QTreeWidgetItem* parent)
{
    while (parent->childCount() > 0)
        delete parent->takeChild(0);
    if (!m_connection)
        return;
    std::vector<orvia::FtpEntry> entries;
    // A folder that cannot be listed (no rights, a lost connection) shows no
    // children; the dialogs say nothing more.
    if (!m_connection->ListFolder(folderPath.toStdString(), &entries))
        return;
    for (const orvia::FtpEntry& entry : entries) {
        const QString name = QString::fromStdString(entry.name);
        if (entry.isDirectory) {
            QTreeWidgetItem* folder = AddItem(parent, name, kFolderImage);
            AddItem(folder, kFtpPlaceholderText, kFolderImage);
        } else if (m_showFiles) {
            AddItem(parent, name, kFileImage);
        }
    }
}

QString CFTPTreeCtrl::FolderPathOf(const QTreeWidgetItem* item) const
{
    QString path = item->text(0);
    for (const QTreeWidgetItem* parent = item->parent(); parent; parent = parent->parent()) {
        if (!parent->parent())
            path = QLatin1Char('/') + path;
        else
            path = parent->text(0) + QLatin1Char('/') + path;
    }
    return path;
}

QString CFTPTreeCtrl::ChosenPathOf(const QTreeWidgetItem* item, const QString& itemText)
{
    QString path = itemText;
    for (const QTreeWidgetItem* parent = item->parent(); parent; parent = parent->parent()) {
        const QString text = parent->text(0);
        if (text.isEmpty())
            continue;
        path = text.endsWith(QLatin1Char('/')) ? text + path : text + QLatin1Char('/') + path;
    }
    return path;
}

QString CFTPTreeCtrl::RepopulatePathOf(const QTreeWidgetItem* item)
{
    if (!item)
        return {};
    QString path = item->text(0);
    for (const QTreeWidgetItem* parent = item->parent(); parent; parent = parent->parent()) {
        const QString text = parent->text(0);
        path = text == QLatin1String("/") ? text + path : text + QLatin1Char('/') + path;
    }
    return path;
}

void CFTPTreeCtrl::OnExpandingOrCollapsing(QTreeWidgetItem* item)
{
    FtpWaitCursor wait;
    ListFolder(FolderPathOf(item), item);
}

void CFTPTreeCtrl::OnCurrentChanging(QTreeWidgetItem* current, QTreeWidgetItem* previous)
{
    if (m_guardingCurrent || FilesSelectable() || ImageOf(current) != kFileImage)
        return;
    // A file is shown but cannot be chosen: the current item stays where it was.
    m_guardingCurrent = true;
    setCurrentItem(previous);
    m_guardingCurrent = false;
}
