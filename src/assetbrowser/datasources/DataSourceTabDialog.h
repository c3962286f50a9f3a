#pragma once

// CDataSourceTabDialog: a tab dialog of two data-source pages, "Database
// File" and "Server", only the selected one shown. A page that is done or
// cancelled closes the dialog; the source a page registered during the run
// is kept (also when a later step of that page failed and the dialog was
// then cancelled), for the caller's list.

#include "assetbrowser/datasources/DataSourceDialogHooks.h"
#include "ui/ports/BrowserDataSources.h"

#include <QDialog>

#include <optional>

class QTabWidget;

namespace orvia::assetbrowser {

class CDataSourcePage;

class CDataSourceTabDialog : public QDialog
{
public:
    QTabWidget* Tabs() const { return m_tabs; }
    // The source registered during the run, if any.
    const std::optional<ui::BrowserDataSource>& Added() const { return m_added; }

protected:
    CDataSourceTabDialog(const QString& title, QWidget* parent);
    // The pages' callbacks.
    void NoteAdded(const ui::BrowserDataSource& source) { m_added = source; }
    void ClosePages() { done(m_added ? QDialog::Accepted : QDialog::Rejected); }
    void AddPages(CDataSourcePage* file, CDataSourcePage* server);

private:
    QTabWidget* m_tabs = nullptr;
    std::optional<ui::BrowserDataSource> m_added;
};

} // namespace orvia::assetbrowser
