#include "assetdb/OdbcInstallerMode.h"

#include <odbcinst.h>

#include <array>

namespace orvia::assetdb {

COdbcInstallerMode::COdbcInstallerMode(bool system)
{
    UWORD previous = ODBC_BOTH_DSN;
    SQLGetConfigMode(&previous);
    m_previous = previous;
    SQLSetConfigMode(system ? ODBC_SYSTEM_DSN : ODBC_USER_DSN);
}

COdbcInstallerMode::~COdbcInstallerMode()
{
    SQLSetConfigMode(m_previous);
}

QString OdbcInstallerErrorText()
{
    std::array<char, SQL_MAX_MESSAGE_LENGTH> message{};
    DWORD code = 0;
    WORD length = 0;
    if (SQLInstallerError(1, &code, message.data(), static_cast<WORD>(message.size()), &length) == SQL_SUCCESS)
        return QString::fromUtf8(message.data());
    return QStringLiteral("The data source could not be written");
}

} // namespace orvia::assetdb
