#include "ui/dialogs/VaranoxFontListCtrl.h"

#include "core/files/BrowserDragBlock.h"

#include <QHeaderView>
#include <QMimeData>

namespace {

// Rows compare case-insensitively on the sorted column.
class VaranoxFontRow : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
    }
};

} // namespace

CVaranoxFontListCtrl::CVaranoxFontListCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(kColumnCount);
    setHeaderLabels({QStringLiteral("File Name"), QStringLiteral("Name 1"), QStringLiteral("Name 2")});
    setColumnWidth(kFileNameColumn, 100);
    setColumnWidth(kFirstNameColumn, 200);
    setColumnWidth(kSecondNameColumn, 200);
    setRootIsDecorated(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAllColumnsShowFocus(true);
    setSortingEnabled(true);
    sortByColumn(kFileNameColumn, Qt::AscendingOrder);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
}

void CVaranoxFontListCtrl::AddFont(const QString& path, const QString& fileName, const QString& firstName,
                                   const QString& secondName)
{
    auto* row = new VaranoxFontRow(QStringList{fileName, firstName, secondName});
    row->setData(kFileNameColumn, kPathRole, path);
    addTopLevelItem(row);
}

QString CVaranoxFontListCtrl::PathOf(const QTreeWidgetItem* item)
{
    return item ? item->data(kFileNameColumn, kPathRole).toString() : QString();
}

QStringList CVaranoxFontListCtrl::mimeTypes() const
{
    return {QString::fromLatin1(kMimeType)};
}

QMimeData* CVaranoxFontListCtrl::mimeData(const QList<QTreeWidgetItem*>& items) const
{
    if (items.isEmpty())
        return nullptr;
    // The legacy font list block: one entry per dragged font's full path.
    std::vector<std::string> paths;
    for (const QTreeWidgetItem* item : items)
        paths.push_back(PathOf(item).toStdString());
    const std::vector<uint8_t> block = orvia::WriteBrowserListBlock(paths);
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kMimeType),
                  QByteArray(reinterpret_cast<const char*>(block.data()), static_cast<qsizetype>(block.size())));
    return data;
}
