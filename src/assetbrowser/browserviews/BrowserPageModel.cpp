#include "assetbrowser/browserviews/BrowserPageModel.h"

namespace orvia::assetbrowser {

int CBrowserPageModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Count();
}

QVariant CBrowserPageModel::data(const QModelIndex& index, int role) const
{
    const BrowserCell* cell = Cell(index.row());
    if (!cell)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return cell->name;
    case KeyRole:
        return cell->key;
    case AvailableRole:
        return cell->available;
    default:
        return {};
    }
}

void CBrowserPageModel::SetCells(std::vector<BrowserCell> cells)
{
    beginResetModel();
    m_cells = std::move(cells);
    endResetModel();
}

void CBrowserPageModel::SetCell(int row, BrowserCell cell)
{
    if (row < 0 || row >= Count())
        return;
    m_cells[static_cast<size_t>(row)] = std::move(cell);
    const QModelIndex changed = index(row);
    dataChanged(changed, changed);
}

const BrowserCell* CBrowserPageModel::Cell(int row) const
{
    if (row < 0 || row >= Count())
        return nullptr;
    return &m_cells[static_cast<size_t>(row)];
}

int CBrowserPageModel::RowOfKey(int32_t key) const
{
    for (int row = 0; row < Count(); ++row) {
        if (m_cells[static_cast<size_t>(row)].key == key)
            return row;
    }
    return -1;
}

} // namespace orvia::assetbrowser
