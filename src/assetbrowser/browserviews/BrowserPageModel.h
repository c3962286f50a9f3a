#pragma once

// CBrowserPageModel: the cells of one page of browser records, in the
// document's order, for a browser list.

#include "assetbrowser/browserviews/BrowserCell.h"

#include <QAbstractListModel>

#include <vector>

namespace orvia::assetbrowser {

class CBrowserPageModel : public QAbstractListModel
{
public:
    enum Role
    {
        KeyRole = Qt::UserRole + 1,
        AvailableRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void SetCells(std::vector<BrowserCell> cells);
    // Replaces one cell (a thumbnail that arrived, a file state that changed).
    void SetCell(int row, BrowserCell cell);
    // Null for a row outside the page.
    const BrowserCell* Cell(int row) const;
    int RowOfKey(int32_t key) const;
    int Count() const { return static_cast<int>(m_cells.size()); }

private:
    std::vector<BrowserCell> m_cells;
};

} // namespace orvia::assetbrowser
