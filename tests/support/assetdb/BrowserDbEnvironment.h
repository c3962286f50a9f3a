#pragma once

// The tests' own ODBC configuration: a user odbc.ini (ODBCINI) and a
// system folder (ODBCSYSINI) holding the machine's driver list and a system
// odbc.ini, both in a temporary folder; the machine's files are never read
// for data sources nor written. A throwaway PostgreSQL server
// (scripts/pg-throwaway) serves the server form of the record tests.

#include "support/TempDir.h"

#include <QString>

#include <memory>

namespace orvia::test {

class CBrowserDbEnvironment
{
public:
    CBrowserDbEnvironment();
    ~CBrowserDbEnvironment();

    QString Folder() const { return QString::fromStdString(m_dir.path()); }
    QString File(const char* name) const { return QString::fromStdString(m_dir.file(name)); }
    void WriteUserIni(const std::string& text) const;
    void WriteSystemIni(const std::string& text) const;

private:
    TempDir m_dir;
    std::string m_previousUserIni;
};

// One PostgreSQL cluster for a test program, started on first use and
// stopped at exit; its data source "BrowserServer" is written into the
// current user odbc.ini by AddDataSource.
class CThrowawayPostgres
{
public:
    static constexpr const char* kUser = "orvia";
    static constexpr const char* kPassword = "pa;ss}word";
    static constexpr const char* kDatabase = "browser";
    static constexpr const char* kDataSource = "BrowserServer";

    static CThrowawayPostgres& Instance();
    ~CThrowawayPostgres();
    bool IsRunning() const { return m_port > 0; }
    int Port() const { return m_port; }
    QString Error() const { return m_error; }
    // Writes the data source (password protected) into the user odbc.ini.
    bool AddDataSource() const;
    // Drops every table and makes the blank browser database again.
    bool ResetDatabase() const;

private:
    CThrowawayPostgres();
    void Stop();

    std::unique_ptr<TempDir> m_dir;
    int m_port = 0;
    bool m_stopped = false;
    QString m_error;
};

} // namespace orvia::test
