#pragma once

// IBrowserDataSources: the asset browser's data sources, as the "Browser"
// preference page lists them: one row per source the browser accepts, its
// name and where it lies (a database file, or server and database joined by
// "::").
//
// A service; without it (the browser database is not built yet) the list is
// empty and the page keeps the stored source names.

#include <QString>

#include <vector>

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
};

} // namespace orvia::ui
