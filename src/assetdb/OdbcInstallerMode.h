#pragma once

// unixODBC's installer library, as the data-source code calls it: one
// configuration mode (the user's or the system's odbc.ini) for a scope,
// put back afterwards, and the installer's first error text.

#include <QString>

#include <cstdint>

namespace orvia::assetdb {

class COdbcInstallerMode
{
public:
    // `system` false: the user's odbc.ini; true: the system's.
    explicit COdbcInstallerMode(bool system);
    ~COdbcInstallerMode();
    COdbcInstallerMode(const COdbcInstallerMode&) = delete;
    COdbcInstallerMode& operator=(const COdbcInstallerMode&) = delete;

private:
    uint16_t m_previous = 0;
};

// The installer's first error message, or a plain text when it has none.
QString OdbcInstallerErrorText();

} // namespace orvia::assetdb
