#pragma once

// COdbcCatalog: one connection through the ODBC C API for the database
// link dialog: the driver manager's data-source names, a source's tables
// (SQLTables, every name argument null) and a table's columns
// (SQLColumns). The driver never prompts. A connection can be made through
// unixODBC's cursor library for drivers whose catalog results need it; an
// error of the catalog calls says whether that is the reason.

#include <QString>

#include <vector>

namespace orvia::assetbrowser {

struct OdbcCatalogError
{
    QString state;
    QString message;
    // The driver lacks what the catalog result needs (a retry through the
    // cursor library may help).
    bool cursorNotSupported = false;
};

enum class CatalogResult
{
    Listed,
    NotOffered, // the driver has no such catalog function
    Failed,
};

class COdbcCatalog
{
public:
    COdbcCatalog();
    ~COdbcCatalog();
    COdbcCatalog(const COdbcCatalog&) = delete;
    COdbcCatalog& operator=(const COdbcCatalog&) = delete;

    // The data-source names, user and system, from the first on; the
    // listing ends at the last or at the first error.
    static std::vector<QString> DataSourceNames();

    // Connects; `completed` gets the driver's full connect string (it may
    // hold the login: it is kept by the caller for this run only).
    bool Open(const QString& connect, bool useCursorLibrary, QString* completed, OdbcCatalogError* error);
    void Close();
    bool IsOpen() const;
    CatalogResult Tables(std::vector<QString>* names, OdbcCatalogError* error);
    CatalogResult Columns(const QString& table, std::vector<QString>* names, OdbcCatalogError* error);

private:
    void* m_environment = nullptr;
    void* m_connection = nullptr;
};

} // namespace orvia::assetbrowser
