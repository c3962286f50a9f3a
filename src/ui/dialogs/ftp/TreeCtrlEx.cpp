#include "ui/dialogs/ftp/TreeCtrlEx.h"

CTreeCtrlEx::CTreeCtrlEx(QWidget* parent) : CFTPTreeCtrl(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void CTreeCtrlEx::Populate(orvia::CFtpConnection* connection, const QString& path, bool showFiles,
                           const QStringList& fileNames)
{
    SetDriveRoot(true);
    QTreeWidgetItem* lastFolder = BuildTree(connection, path, showFiles);
    if (!lastFolder)
        return;
    if (fileNames.isEmpty()) {
        setCurrentItem(lastFolder);
        return;
    }
    clearSelection();
    setCurrentItem(lastFolder, 0, QItemSelectionModel::NoUpdate);
    for (int i = 0; i < lastFolder->childCount(); ++i) {
        QTreeWidgetItem* child = lastFolder->child(i);
        if (fileNames.contains(child->text(0), Qt::CaseSensitive))
            child->setSelected(true);
    }
}

QTreeWidgetItem* CTreeCtrlEx::GetFirstSelectedItem() const
{
    for (QTreeWidgetItem* item = topLevelItem(0); item; item = itemBelow(item)) {
        if (item->isSelected())
            return item;
    }
    return nullptr;
}

QTreeWidgetItem* CTreeCtrlEx::GetNextSelectedItem(QTreeWidgetItem* item) const
{
    for (item = item ? itemBelow(item) : nullptr; item; item = itemBelow(item)) {
        if (item->isSelected())
            return item;
    }
    return nullptr;
}
