#include "assetbrowser/browserviews/BrowserReportModel.h"

#include <algorithm>

namespace orvia::assetbrowser {

int CBrowserReportModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Count();
}

int CBrowserReportModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant CBrowserReportModel::data(const QModelIndex& index, int role) const
{
    const BrowserReportRow* row = Row(index.row());
    if (!row || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    return index.column() < row->texts.size() ? row->texts[index.column()] : QString();
}

QVariant CBrowserReportModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
        return m_columns[section];
    return {};
}

void CBrowserReportModel::SetColumns(const QStringList& names)
{
    beginResetModel();
    m_columns = names;
    endResetModel();
}

void CBrowserReportModel::SetRows(std::vector<BrowserReportRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

const BrowserReportRow* CBrowserReportModel::Row(int row) const
{
    if (row < 0 || row >= Count())
        return nullptr;
    return &m_rows[static_cast<size_t>(row)];
}

void CBrowserReportModel::SetAvailable(int row, bool available)
{
    if (row < 0 || row >= Count())
        return;
    m_rows[static_cast<size_t>(row)].available = available;
    dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void CBrowserReportModel::SortRows(const std::function<bool(const BrowserReportRow&, const BrowserReportRow&)>& less)
{
    layoutAboutToBeChanged();
    std::stable_sort(m_rows.begin(), m_rows.end(), less);
    layoutChanged();
}

} // namespace orvia::assetbrowser
