#pragma once

// One Qt SQL connection on the ODBC driver, named uniquely and removed
// when it goes. Connect values are written by the connection-string rules:
// a value holding a semicolon, a brace or outer blanks is enclosed in braces
// with each closing brace doubled, so no value can add an attribute.

#include <QSqlDatabase>
#include <QString>

namespace orvia::assetdb {

// `value` as a braced connect-string value.
QString BracedConnectValue(const QString& value);
// `connect` with the value of its PWD attribute left out (for logs).
QString ConnectStringForLog(const QString& connect);

class COdbcConnection
{
public:
    COdbcConnection();
    ~COdbcConnection();
    COdbcConnection(const COdbcConnection&) = delete;
    COdbcConnection& operator=(const COdbcConnection&) = delete;

    // Opens with a complete connect string; false with `error` set.
    bool Open(const QString& connect, QString* error);
    void Close();
    bool IsOpen() const;
    QSqlDatabase Database() const;

private:
    QString m_name;
};

} // namespace orvia::assetdb
