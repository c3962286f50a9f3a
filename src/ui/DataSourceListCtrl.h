#pragma once

// CDataSourceListCtrl: the list of the browser's data sources, one row per
// source the browser accepts ("Name", "Filename": a database file, or
// server and database joined by "::"), filled from ui::IBrowserDataSources
// with the first row selected. The data-source buttons of the "Browser"
// preference page and of the data-source selection dialog act through it:
// a new or imported source is added as a selected row; a deleted source's
// row goes and the row then at its place (or the last) is selected.
// User-interface thread only.

#include "ui/ports/BrowserDataSources.h"

#include <QTreeWidget>

namespace orvia::ui {

class CDataSourceListCtrl : public QTreeWidget
{
public:
    explicit CDataSourceListCtrl(QWidget* parent = nullptr);

    // Whether the browser's sources are there (the buttons need them).
    static bool HasSources();
    // Fills the list again.
    void Fill();
    int GetSelectedIndex() const;
    QString GetSelectedName() const;
    // Adds a row at the end, selected; its index.
    int AddSource(const BrowserDataSource& source);

    // The buttons: each true when the list changed.
    bool CreateSource(QWidget* dialogParent);
    bool ImportSource(QWidget* dialogParent);
    // The former selected index, -1 when nothing was deleted.
    int DeleteSelectedSource(QWidget* dialogParent);
    void OpenAdministrator();
};

} // namespace orvia::ui
