#include "ui/dialogs/ftp/TreeCtrlEx.h"

namespace {

void TreeExDeselectBelow(QTreeWidgetItem* item)
{
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* child = item->child(i);
        child->setSelected(false);
        TreeExDeselectBelow(child);
    }
}

} // namespace

CTreeCtrlEx::CTreeCtrlEx(QWidget* parent) : CFTPTreeCtrl(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A closed folder hides nothing chosen: what was chosen inside it is
    // chosen no longer, so the chosen items are always visible ones.
    connect(this, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem* item) { TreeExDeselectBelow(item); });
}

void CTreeCtrlEx::Populate(orvia::CFtpConnection* connection, const QString& path, bool showFiles,
                           const QStringList& fileNames)
{
    SetDriveRoot(true);
    QTreeWidgetItem* lastFolder = BuildTree(connection, path, showFiles);
    if (!lastFolder) {
        // A file named directly below the root is the item with the caret.
        if (QTreeWidgetItem* chosen = GetFirstSelectedItem())
            setCurrentItem(chosen);
        return;
    }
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
