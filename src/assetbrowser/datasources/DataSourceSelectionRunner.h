#pragma once

// CDataSourceSelectionRunner: the program's ui::IDataSourceSelection: runs
// CDSNSelectDialog modally; each chosen source's database must be writable
// (assetdb::CheckDataSourceWritable, which may ask to make a read-only
// file writable), else that kind keeps its source. Tests give their own
// run of the dialog and their own answers.

#include "assetbrowser/datasources/DataSourceDialogHooks.h"
#include "ui/ports/DataSourceSelection.h"

#include <functional>

namespace orvia::assetbrowser {

class CDSNSelectDialog;

class CDataSourceSelectionRunner : public ui::IDataSourceSelection
{
public:
    using Runner = std::function<int(CDSNSelectDialog&)>;

    explicit CDataSourceSelectionRunner(Runner runner = {}, DataSourceDialogHooks hooks = {});

    bool SelectDataSources(QWidget* parent, QString& fontSource, QString& messageSource) override;

private:
    bool IsWritableSource(const QString& name) const;

    Runner m_runner;
    DataSourceDialogHooks m_hooks;
};

} // namespace orvia::assetbrowser
