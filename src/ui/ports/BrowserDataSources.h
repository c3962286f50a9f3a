#pragma once

// IBrowserDataSources: the asset browser's data sources, as the "Browser"
// preference page lists and edits them: one row per source the browser
// accepts, its name and where it lies (a database file, or server and
// database joined by "::"). The page's buttons reach the browser database's
// own dialogs through it: a new source, an imported one, the deletion of one
// (the browser refuses "Browser" and a source an open browser uses, and asks
// first), and the data-source administrator. Each acts on the browser's
// registered sources at once, whether the preferences are then confirmed or
// cancelled.
//
// A service; without it the list is empty, its four buttons are disabled
// and the page keeps the stored source names. User-interface thread only.
//
// Implemented by: src/assetbrowser/BrowserDataSourceList.h, installed at start-up.

#include <QString>

#include <optional>
#include <vector>

class QWidget;

namespace orvia::ui {

struct BrowserDataSource
{
    QString name;
    QString location;
};

class IBrowserDataSources
{
public:
    virtual ~IBrowserDataSources() = default;

    virtual std::vector<BrowserDataSource> List() const = 0;
    // "&Create New...": the creation dialog over `parent`; the source made,
    // none when it was cancelled or failed.
    virtual std::optional<BrowserDataSource> CreateSource(QWidget* parent) = 0;
    // "&Import...": the import dialog over `parent`; the source imported,
    // none when it was cancelled or failed.
    virtual std::optional<BrowserDataSource> ImportSource(QWidget* parent) = 0;
    // "&Delete": deletes the named source after asking; true when it is gone.
    virtual bool DeleteSource(const QString& name, QWidget* parent) = 0;
    // "&Advanced...": runs the data-source administrator; false when there
    // is none to run.
    virtual bool OpenAdministrator() = 0;
};

} // namespace orvia::ui
