#pragma once

// CBrowserDataSourceList: the browser's data sources as the "Browser"
// preference page and the data-source selection dialog list and edit them
// (ui::IBrowserDataSources). "&Create New..." and "&Import..." run the
// tab dialogs "Create Data Source" and "Import Data Source" (a desktop
// database file, or a database on a PostgreSQL server); deleting refuses
// "Browser", asks first, and then asks whether the database file, or the
// server's database, goes too. "&Advanced..." runs the program's own ODBC
// data-source administrator. Questions, file choices and the modal runs
// can be given by the caller (tests).

#include "assetbrowser/datasources/DataSourceDialogHooks.h"
#include "ui/ports/BrowserDataSources.h"

namespace orvia::assetbrowser {

class CBrowserDataSourceList : public ui::IBrowserDataSources
{
public:
    explicit CBrowserDataSourceList(DataSourceDialogHooks hooks = {});

    std::vector<ui::BrowserDataSource> List() const override;
    std::optional<ui::BrowserDataSource> CreateSource(QWidget* parent) override;
    std::optional<ui::BrowserDataSource> ImportSource(QWidget* parent) override;
    bool DeleteSource(const QString& name, QWidget* parent) override;
    bool OpenAdministrator() override;

private:
    bool Confirm(const QString& text, const QString& caption, PromptIcon icon) const;

    DataSourceDialogHooks m_hooks;
};

} // namespace orvia::assetbrowser
