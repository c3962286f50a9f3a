#include "assetbrowser/dblink/OdbcCatalog.h"

#include <sql.h>
#include <sqlext.h>

#include <QByteArray>

#include <array>
#include <functional>

namespace orvia::assetbrowser {

namespace {

constexpr int kCatalogNameSize = 256;
constexpr int kCatalogConnectSize = 4096;
// Data-source names up to 32 characters with the terminator.
constexpr int kCatalogSourceNameSize = SQL_MAX_DSN_LENGTH + 1;
constexpr int kCatalogDescriptionSize = 256;
constexpr int kTableNameColumn = 3;
constexpr int kColumnNameColumn = 4;
// States of a driver that cannot give what a catalog result needs.
const char* const kCursorStates[] = {"HYC00", "S1C00", "IM001", "HY106", "S1106", "HY024"};

OdbcCatalogError DiagnosticOf(SQLSMALLINT type, SQLHANDLE handle)
{
    OdbcCatalogError error;
    std::array<SQLCHAR, 6> state{};
    std::array<SQLCHAR, SQL_MAX_MESSAGE_LENGTH> text{};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    if (SQL_SUCCEEDED(SQLGetDiagRec(type, handle, 1, state.data(), &native, text.data(),
                                    static_cast<SQLSMALLINT>(text.size()), &length))) {
        error.state = QString::fromLatin1(reinterpret_cast<const char*>(state.data()));
        error.message = QString::fromUtf8(reinterpret_cast<const char*>(text.data()));
    } else {
        error.message = QStringLiteral("The ODBC driver gave no reason");
    }
    for (const char* cursorState : kCursorStates) {
        if (error.state == QLatin1String(cursorState))
            error.cursorNotSupported = true;
    }
    return error;
}

// Runs a catalog call (again while the driver is still executing) and
// reads one text column of every row; with `onlyTable`, only of the rows
// whose table name is that name exactly.
CatalogResult ReadCatalog(SQLHDBC connection, SQLUSMALLINT function,
                          const std::function<SQLRETURN(SQLHSTMT)>& call, SQLUSMALLINT column,
                          std::vector<QString>* names, OdbcCatalogError* error, const QByteArray* onlyTable = nullptr)
{
    SQLUSMALLINT offered = SQL_FALSE;
    if (!SQL_SUCCEEDED(SQLGetFunctions(connection, function, &offered)) || offered != SQL_TRUE)
        return CatalogResult::NotOffered;
    SQLHSTMT statement = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connection, &statement))) {
        *error = DiagnosticOf(SQL_HANDLE_DBC, connection);
        return CatalogResult::Failed;
    }
    SQLRETURN result = SQL_STILL_EXECUTING;
    while (result == SQL_STILL_EXECUTING)
        result = call(statement);
    if (!SQL_SUCCEEDED(result)) {
        *error = DiagnosticOf(SQL_HANDLE_STMT, statement);
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
        return CatalogResult::Failed;
    }
    std::array<SQLCHAR, kCatalogNameSize> name{};
    SQLLEN length = 0;
    SQLBindCol(statement, column, SQL_C_CHAR, name.data(), static_cast<SQLLEN>(name.size()), &length);
    std::array<SQLCHAR, kCatalogNameSize> table{};
    SQLLEN tableLength = 0;
    if (onlyTable)
        SQLBindCol(statement, kTableNameColumn, SQL_C_CHAR, table.data(), static_cast<SQLLEN>(table.size()),
                   &tableLength);
    for (;;) {
        result = SQLFetch(statement);
        if (result == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(result)) {
            *error = DiagnosticOf(SQL_HANDLE_STMT, statement);
            SQLFreeHandle(SQL_HANDLE_STMT, statement);
            return CatalogResult::Failed;
        }
        if (onlyTable && (tableLength == SQL_NULL_DATA ||
                          *onlyTable != QByteArray(reinterpret_cast<const char*>(table.data()))))
            continue;
        if (length != SQL_NULL_DATA)
            names->push_back(QString::fromUtf8(reinterpret_cast<const char*>(name.data())));
    }
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    return CatalogResult::Listed;
}

// The table name as a catalog search pattern that matches only itself:
// "_" and "%" (and the escape itself) behind the driver's escape. A
// driver without an escape gets the name as it is; the rows of other
// tables are then left out as they are read.
QByteArray CatalogTablePattern(SQLHDBC connection, const QByteArray& name)
{
    std::array<SQLCHAR, 8> escape{};
    SQLSMALLINT escapeLength = 0;
    if (!SQL_SUCCEEDED(SQLGetInfo(connection, SQL_SEARCH_PATTERN_ESCAPE, escape.data(),
                                  static_cast<SQLSMALLINT>(escape.size()), &escapeLength)) ||
        escapeLength <= 0)
        return name;
    const QByteArray mark(reinterpret_cast<const char*>(escape.data()));
    if (mark.isEmpty())
        return name;
    QByteArray pattern;
    for (qsizetype at = 0; at < name.size();) {
        if (name.mid(at).startsWith(mark)) {
            pattern += mark + mark;
            at += mark.size();
            continue;
        }
        if (name[at] == '_' || name[at] == '%')
            pattern += mark;
        pattern += name[at];
        ++at;
    }
    return pattern;
}

SQLHENV NewCatalogEnvironment()
{
    SQLHENV environment = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment)))
        return SQL_NULL_HENV;
    SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    return environment;
}

} // namespace

COdbcCatalog::COdbcCatalog() : m_environment(NewCatalogEnvironment()) {}

COdbcCatalog::~COdbcCatalog()
{
    Close();
    if (m_environment)
        SQLFreeHandle(SQL_HANDLE_ENV, m_environment);
}

std::vector<QString> COdbcCatalog::DataSourceNames()
{
    std::vector<QString> names;
    SQLHENV environment = NewCatalogEnvironment();
    if (!environment)
        return names;
    std::array<SQLCHAR, kCatalogSourceNameSize> name{};
    std::array<SQLCHAR, kCatalogDescriptionSize> description{};
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT descriptionLength = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    while (SQL_SUCCEEDED(SQLDataSources(environment, direction, name.data(), static_cast<SQLSMALLINT>(name.size()),
                                        &nameLength, description.data(),
                                        static_cast<SQLSMALLINT>(description.size()), &descriptionLength))) {
        names.push_back(QString::fromUtf8(reinterpret_cast<const char*>(name.data())));
        direction = SQL_FETCH_NEXT;
    }
    SQLFreeHandle(SQL_HANDLE_ENV, environment);
    return names;
}

bool COdbcCatalog::Open(const QString& connect, bool useCursorLibrary, QString* completed, OdbcCatalogError* error)
{
    Close();
    if (!m_environment) {
        error->message = QStringLiteral("The ODBC driver manager is not there");
        return false;
    }
    SQLHDBC connection = SQL_NULL_HDBC;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, m_environment, &connection))) {
        *error = DiagnosticOf(SQL_HANDLE_ENV, m_environment);
        return false;
    }
    if (useCursorLibrary)
        SQLSetConnectAttr(connection, SQL_ATTR_ODBC_CURSORS, reinterpret_cast<SQLPOINTER>(SQL_CUR_USE_ODBC),
                          SQL_IS_UINTEGER);
    const QByteArray in = connect.toUtf8();
    std::array<SQLCHAR, kCatalogConnectSize> out{};
    SQLSMALLINT outLength = 0;
    const SQLRETURN result =
        SQLDriverConnect(connection, nullptr, reinterpret_cast<SQLCHAR*>(const_cast<char*>(in.constData())),
                         static_cast<SQLSMALLINT>(in.size()), out.data(), static_cast<SQLSMALLINT>(out.size()),
                         &outLength, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(result)) {
        *error = DiagnosticOf(SQL_HANDLE_DBC, connection);
        SQLFreeHandle(SQL_HANDLE_DBC, connection);
        return false;
    }
    m_connection = connection;
    *completed = QString::fromUtf8(reinterpret_cast<const char*>(out.data()));
    return true;
}

void COdbcCatalog::Close()
{
    if (!m_connection)
        return;
    SQLDisconnect(m_connection);
    SQLFreeHandle(SQL_HANDLE_DBC, m_connection);
    m_connection = nullptr;
}

bool COdbcCatalog::IsOpen() const
{
    return m_connection != nullptr;
}

CatalogResult COdbcCatalog::Tables(std::vector<QString>* names, OdbcCatalogError* error)
{
    if (!m_connection)
        return CatalogResult::Failed;
    return ReadCatalog(
        m_connection, SQL_API_SQLTABLES,
        [](SQLHSTMT statement) { return SQLTables(statement, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0); },
        kTableNameColumn, names, error);
}

CatalogResult COdbcCatalog::Columns(const QString& table, std::vector<QString>* names, OdbcCatalogError* error)
{
    if (!m_connection)
        return CatalogResult::Failed;
    // The table name is a search pattern to SQLColumns: "My_Table" would
    // also list the columns of "MyXTable".
    const QByteArray name = table.toUtf8();
    const QByteArray pattern = CatalogTablePattern(m_connection, name);
    return ReadCatalog(
        m_connection, SQL_API_SQLCOLUMNS,
        [&pattern](SQLHSTMT statement) {
            return SQLColumns(statement, nullptr, 0, nullptr, 0,
                              reinterpret_cast<SQLCHAR*>(const_cast<char*>(pattern.constData())),
                              static_cast<SQLSMALLINT>(pattern.size()), nullptr, 0);
        },
        kColumnNameColumn, names, error, &name);
}

} // namespace orvia::assetbrowser
