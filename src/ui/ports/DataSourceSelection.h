#pragma once

// IDataSourceSelection: "Select/create data&base" (ID_SELECT_DATABASE): the
// asset browser's data-source selection dialog over `parent`, the font and
// message sources preset; on OK they hold the sources chosen (a source
// whose database cannot be made writable is not taken) and the answer is
// true. The main window's command sets the default sources of new browser
// windows with it.
//
// A service; without one the command does nothing. User-interface thread
// only.
//
// Implemented by: src/assetbrowser/datasources/DataSourceSelectionRunner.h, installed at start-up.

#include <QString>

class QWidget;

namespace orvia::ui {

class IDataSourceSelection
{
public:
    virtual ~IDataSourceSelection() = default;
    virtual bool SelectDataSources(QWidget* parent, QString& fontSource, QString& messageSource) = 0;
};

} // namespace orvia::ui
