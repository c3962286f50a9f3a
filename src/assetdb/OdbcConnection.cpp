// COdbcConnection over Qt SQL's "QODBC" driver.

#include "assetdb/OdbcConnection.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QUuid>

namespace orvia::assetdb {

namespace {

const QString kOdbcDriverName = QStringLiteral("QODBC");

} // namespace

QString BracedConnectValue(const QString& value)
{
    // Only a value that could end or open an attribute needs the braces
    // (and some drivers read a braced value's braces as part of it).
    const bool needsBraces = value.contains(u';') || value.contains(u'{') || value.contains(u'}') ||
                             value.trimmed() != value;
    if (!needsBraces)
        return value;
    QString doubled = value;
    doubled.replace(u'}', QStringLiteral("}}"));
    return u'{' + doubled + u'}';
}

QString ConnectStringForLog(const QString& connect)
{
    // A braced value runs to its single closing brace ("}}" is one brace).
    static const QRegularExpression password(QStringLiteral("(^|;)\\s*PWD\\s*=\\s*(\\{(?:[^}]|\\}\\})*\\}|[^;]*);?"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString text = connect;
    text.replace(password, QStringLiteral("\\1"));
    return text;
}

COdbcConnection::COdbcConnection() : m_name(QStringLiteral("orvia-browser-") + QUuid::createUuid().toString()) {}

COdbcConnection::~COdbcConnection()
{
    Close();
    QSqlDatabase::removeDatabase(m_name);
}

bool COdbcConnection::Open(const QString& connect, QString* error)
{
    QSqlDatabase database = QSqlDatabase::contains(m_name) ? QSqlDatabase::database(m_name, false)
                                                           : QSqlDatabase::addDatabase(kOdbcDriverName, m_name);
    if (!database.isValid()) {
        if (error)
            *error = QStringLiteral("The ODBC driver of Qt SQL is not installed");
        return false;
    }
    // No driver may ask anything of a user.
    database.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=5"));
    database.setDatabaseName(connect);
    if (database.open())
        return true;
    if (error)
        *error = database.lastError().text();
    return false;
}

void COdbcConnection::Close()
{
    if (QSqlDatabase::contains(m_name)) {
        QSqlDatabase database = QSqlDatabase::database(m_name, false);
        database.close();
    }
}

bool COdbcConnection::IsOpen() const
{
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

QSqlDatabase COdbcConnection::Database() const
{
    return QSqlDatabase::database(m_name, false);
}

} // namespace orvia::assetdb
