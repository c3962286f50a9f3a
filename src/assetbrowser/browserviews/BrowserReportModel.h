#pragma once

// CBrowserReportModel: the rows of a browser report, one per record of the
// document's page, one text per column.

#include <QAbstractTableModel>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace orvia::assetbrowser {

struct BrowserReportRow
{
    int32_t key = -1;
    QStringList texts;
    // False: a red line runs across the row (its file is missing).
    bool available = true;
};

class CBrowserReportModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void SetColumns(const QStringList& names);
    const QStringList& Columns() const { return m_columns; }
    void SetRows(std::vector<BrowserReportRow> rows);
    const BrowserReportRow* Row(int row) const;
    // A row's file state changed (the kinds' file watch).
    void SetAvailable(int row, bool available);
    int Count() const { return static_cast<int>(m_rows.size()); }
    // Orders the rows by `less` (stable: equal rows keep their order).
    void SortRows(const std::function<bool(const BrowserReportRow&, const BrowserReportRow&)>& less);

private:
    QStringList m_columns;
    std::vector<BrowserReportRow> m_rows;
};

} // namespace orvia::assetbrowser
