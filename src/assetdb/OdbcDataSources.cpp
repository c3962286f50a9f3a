// The browser's data sources over unixODBC's installer library: sections of
// the user's and the system's odbc.ini, read and written in one
// configuration mode at a time (the mode is put back after each call).

#include "assetdb/OdbcDataSources.h"

#include "assetdb/DatabaseTemplate.h"
#include "assetdb/OdbcConnection.h"
#include "assetdb/OdbcInstallerMode.h"
#include "assetdb/ServerDatabase.h"
#include "core/security/ProtectedPassword.h"
#include "objects2d/data/SqlRecordReader.h"
#include "platform/log/Logger.h"

#include <odbcinst.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <array>
#include <utility>
#include <vector>

namespace orvia::assetdb {

namespace {

const char* const kOdbcIniFile = "odbc.ini";
const char* const kDataSourceList = "ODBC Data Sources";
constexpr int kDataSourceEntrySize = 4096;
constexpr int kSectionListSize = 65536;
constexpr int kFileWaitStepMs = 10;
// The longest entry line "entry=value" odbc.ini reads back whole (unixODBC
// reads its lines into 1000 bytes with their terminator); a value past 1000
// bytes also overruns the installer library's buffer when written.
constexpr qsizetype kOdbcIniLineBytes = 999;
const QString kServerLocationMark = QStringLiteral("::");

// Runs a read or write with unixODBC set to one configuration mode.
class CConfigModeScope : public COdbcInstallerMode
{
public:
    explicit CConfigModeScope(UWORD mode) : COdbcInstallerMode(mode == ODBC_SYSTEM_DSN) {}
};

QString EntryInMode(UWORD mode, const QByteArray& section, const char* entry)
{
    CConfigModeScope scope(mode);
    std::array<char, kDataSourceEntrySize> value{};
    const int length = SQLGetPrivateProfileString(section.constData(), entry, "", value.data(),
                                                  static_cast<int>(value.size()), kOdbcIniFile);
    if (length <= 0)
        return QString();
    return QString::fromUtf8(value.data());
}

std::vector<QString> SectionsInMode(UWORD mode)
{
    CConfigModeScope scope(mode);
    std::vector<char> list(kSectionListSize, '\0');
    const int length = SQLGetPrivateProfileString(nullptr, nullptr, "", list.data(),
                                                  static_cast<int>(list.size()), kOdbcIniFile);
    std::vector<QString> sections;
    const char* at = list.data();
    const char* end = list.data() + (length > 0 ? length : 0);
    while (at < end && *at) {
        const QString name = QString::fromUtf8(at);
        if (name.compare(QLatin1String(kDataSourceList), Qt::CaseInsensitive) != 0 &&
            name.compare(QStringLiteral("ODBC"), Qt::CaseInsensitive) != 0)
            sections.push_back(name);
        at += qstrlen(at) + 1;
    }
    return sections;
}

bool HasSectionInMode(UWORD mode, const QString& name)
{
    for (const QString& section : SectionsInMode(mode)) {
        if (section.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool FitsIniLine(const char* entry, const QString& value)
{
    return qstrlen(entry) + 1 + value.toUtf8().size() <= kOdbcIniLineBytes;
}

QString TooLongText(const char* entry)
{
    return QStringLiteral("The %1 is too long for odbc.ini (%2 bytes at most)")
        .arg(QLatin1String(entry))
        .arg(kOdbcIniLineBytes - 1 - static_cast<qsizetype>(qstrlen(entry)));
}

bool WriteUserEntry(const QByteArray& section, const char* entry, const QString& value)
{
    if (!FitsIniLine(entry, value))
        return false;
    CConfigModeScope scope(ODBC_USER_DSN);
    return SQLWritePrivateProfileString(section.constData(), entry, value.toUtf8().constData(), kOdbcIniFile) != 0;
}

bool IsServerDriver(const QString& driver)
{
    const QString lower = driver.toLower();
    return lower.contains(QStringLiteral("psql")) || lower.contains(QStringLiteral("postgres"));
}

QString DatabaseFileEntry(UWORD mode, const QByteArray& section)
{
    QString file = EntryInMode(mode, section, "Database");
    if (file.isEmpty())
        file = EntryInMode(mode, section, "DBQ");
    return file;
}

// The SQLite driver reads its file name without the braces of the
// connection-string rules, so a path that would need them is not opened.
bool IsConnectablePath(const QString& path)
{
    return BracedConnectValue(path) == path;
}

QString DesktopConnectString(const QString& path)
{
    return QStringLiteral("DRIVER=") + BracedConnectValue(QLatin1String(kDesktopDriverName)) +
           QStringLiteral(";Database=") + BracedConnectValue(path) + u';';
}

std::vector<QString> EntriesInMode(UWORD mode, const QByteArray& section)
{
    CConfigModeScope scope(mode);
    std::vector<char> list(kSectionListSize, '\0');
    const int length = SQLGetPrivateProfileString(section.constData(), nullptr, "", list.data(),
                                                  static_cast<int>(list.size()), kOdbcIniFile);
    std::vector<QString> entries;
    const char* at = list.data();
    const char* end = list.data() + (length > 0 ? length : 0);
    while (at < end && *at) {
        entries.push_back(QString::fromUtf8(at));
        at += qstrlen(at) + 1;
    }
    return entries;
}

// An attribute name the connect string can carry as it stands.
bool IsPlainAttributeName(const QString& key)
{
    if (key.isEmpty())
        return false;
    for (const QChar c : key) {
        if (!c.isLetterOrNumber() && c != u'_' && c != u' ')
            return false;
    }
    return true;
}

// Whether the server source opens with its stored server, database and login.
bool ServerSourceAnswers(const QString& name)
{
    ServerLogin login;
    QString database;
    return ReadServerDataSource(name, &login, &database) && TestServerConnection(login, database);
}

} // namespace

bool IsPlainDataSourceName(const QString& name)
{
    if (!SqlRecordReader::IsPlainDataSourceName(name))
        return false;
    // Nor odbc.ini's syntax: sections and comments.
    for (const QChar c : name) {
        if (c == u'[' || c == u']' || c == u'\n' || c == u'\r' || c == u'\0' || c == u'#')
            return false;
    }
    return !name.trimmed().isEmpty() && name.trimmed() == name;
}

bool DataSourceExists(const QString& name)
{
    return IsPlainDataSourceName(name) && HasSectionInMode(ODBC_USER_DSN, name);
}

QString DataSourceEntry(const QString& name, const char* entry)
{
    if (!IsPlainDataSourceName(name))
        return QString();
    const QByteArray section = name.toUtf8();
    const QString user = EntryInMode(ODBC_USER_DSN, section, entry);
    if (!user.isEmpty() || HasSectionInMode(ODBC_USER_DSN, name))
        return user;
    return EntryInMode(ODBC_SYSTEM_DSN, section, entry);
}

bool ResolveDataSource(const QString& name, QString* location)
{
    if (!IsPlainDataSourceName(name))
        return false;
    UWORD mode = ODBC_USER_DSN;
    if (!HasSectionInMode(ODBC_USER_DSN, name)) {
        if (!HasSectionInMode(ODBC_SYSTEM_DSN, name))
            return false;
        mode = ODBC_SYSTEM_DSN;
    }
    const QByteArray section = name.toUtf8();
    const QString driver = EntryInMode(mode, section, "Driver");
    if (IsServerDriver(driver)) {
        QString server = EntryInMode(mode, section, "Servername");
        if (server.isEmpty())
            server = EntryInMode(mode, section, "Server");
        const QString database = EntryInMode(mode, section, "Database");
        *location = (server.isEmpty() || database.isEmpty()) ? QString() : server + kServerLocationMark + database;
        return true;
    }
    const QString file = DatabaseFileEntry(mode, section);
    if (!file.isEmpty()) {
        *location = file;
        return QFileInfo(file).isFile();
    }
    location->clear();
    return true;
}

QString DataSourceConnectString(const QString& name)
{
    if (!IsPlainDataSourceName(name))
        return QString();
    UWORD mode = ODBC_USER_DSN;
    if (!HasSectionInMode(ODBC_USER_DSN, name)) {
        if (!HasSectionInMode(ODBC_SYSTEM_DSN, name))
            return QString();
        mode = ODBC_SYSTEM_DSN;
    }
    const QByteArray section = name.toUtf8();
    const QString driver = EntryInMode(mode, section, "Driver");
    if (driver.isEmpty())
        return QString();
    QString connect = QStringLiteral("DRIVER=") + BracedConnectValue(driver) + u';';
    for (const QString& key : EntriesInMode(mode, section)) {
        const QString upper = key.toUpper();
        if (upper == QStringLiteral("DRIVER") || upper == QStringLiteral("DESCRIPTION") ||
            upper == QStringLiteral("UID") || upper == QStringLiteral("PWD") || !IsPlainAttributeName(key))
            continue;
        connect += key + u'=' + BracedConnectValue(EntryInMode(mode, section, key.toUtf8().constData())) + u';';
    }
    QString user, password;
    if (ReadDataSourceCredentials(name, &user, &password))
        connect += QStringLiteral("UID=") + BracedConnectValue(user) + QStringLiteral(";PWD=") +
                   BracedConnectValue(password) + u';';
    return connect;
}

bool ReadDataSourceCredentials(const QString& name, QString* user, QString* password)
{
    if (!IsPlainDataSourceName(name))
        return false;
    const QByteArray section = name.toUtf8();
    const QString uid = EntryInMode(ODBC_USER_DSN, section, "UID");
    if (uid.isEmpty())
        return false;
    const QString stored = EntryInMode(ODBC_USER_DSN, section, "PWD");
    if (stored.isEmpty())
        return false;
    std::string clear = stored.toStdString();
    // A password another tool wrote in the clear is used as it stands.
    if (!UnprotectPassword(clear))
        clear = stored.toStdString();
    *user = uid;
    *password = QString::fromStdString(clear);
    return true;
}

QString DesktopDatabaseConnectString(const QString& path)
{
    return IsConnectablePath(path) ? DesktopConnectString(path) : QString();
}

bool IsDesktopDatabaseFile(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0)
        return false;
    const QString extension = path.mid(dot);
    if (extension != QStringLiteral(".db") && extension != QStringLiteral(".DB"))
        return false;
    return QFileInfo(path).isFile();
}

bool RegisterDesktopDataSource(const QString& name, const QString& path, QString* error)
{
    if (!IsPlainDataSourceName(name)) {
        if (error)
            *error = QStringLiteral("Not a data source name");
        return false;
    }
    if (!IsDesktopDatabaseFile(path)) {
        if (error)
            *error = QLatin1String(kFileNotFoundText);
        return false;
    }
    if (!FitsIniLine("Database", path)) {
        if (error)
            *error = TooLongText("Database");
        return false;
    }
    const QByteArray section = name.toUtf8();
    if (HasSectionInMode(ODBC_USER_DSN, name)) {
        const QString current = DatabaseFileEntry(ODBC_USER_DSN, section);
        // A source the user pointed at another database keeps it.
        if (!current.isEmpty() && current.compare(path, Qt::CaseInsensitive) != 0 && IsDesktopDatabaseFile(current))
            return false;
    }
    const bool written = WriteUserEntry(QByteArray(kDataSourceList), section.constData(),
                                        QLatin1String(kDesktopDriverName)) &&
                         WriteUserEntry(section, "Driver", QLatin1String(kDesktopDriverName)) &&
                         WriteUserEntry(section, "Database", path);
    if (!written && error)
        *error = OdbcInstallerErrorText();
    return written;
}

bool CreateServerDataSource(const QString& name, const QString& database, const QString& server,
                            const QString& user, const QString& password, int port, QString* error)
{
    if (!IsPlainDataSourceName(name)) {
        if (error)
            *error = QStringLiteral("Not a data source name");
        return false;
    }
    std::string stored = password.toStdString();
    std::string protectError;
    if (!ProtectPassword(stored, &protectError)) {
        if (error)
            *error = QString::fromStdString(protectError);
        return false;
    }
    const std::pair<const char*, QString> values[] = {
        {"Servername", server}, {"Database", database}, {"PWD", QString::fromStdString(stored)}, {"UID", user}};
    for (const auto& [entry, value] : values) {
        if (!FitsIniLine(entry, value)) {
            if (error)
                *error = TooLongText(entry);
            return false;
        }
    }
    const QByteArray section = name.toUtf8();
    const bool written = WriteUserEntry(QByteArray(kDataSourceList), section.constData(),
                                        QLatin1String(kServerDriverName)) &&
                         WriteUserEntry(section, "Driver", QLatin1String(kServerDriverName)) &&
                         WriteUserEntry(section, "Servername", server) &&
                         WriteUserEntry(section, "Database", database) &&
                         WriteUserEntry(section, "PWD", QString::fromStdString(stored)) &&
                         WriteUserEntry(section, "UID", user) &&
                         (port <= 0 || WriteUserEntry(section, "Port", QString::number(port)));
    if (!written && error)
        *error = OdbcInstallerErrorText();
    return written;
}

bool RemoveDataSourceEntry(const QString& name)
{
    if (!IsPlainDataSourceName(name) || !HasSectionInMode(ODBC_USER_DSN, name))
        return false;
    CConfigModeScope scope(ODBC_USER_DSN);
    const QByteArray section = name.toUtf8();
    const bool section_removed = SQLWritePrivateProfileString(section.constData(), nullptr, nullptr, kOdbcIniFile) != 0;
    return section_removed &&
           SQLWritePrivateProfileString(kDataSourceList, section.constData(), nullptr, kOdbcIniFile) != 0;
}

bool IsBrowserDesktopDatabase(const QString& path)
{
    if (!QFileInfo(path).isFile() || !IsConnectablePath(path))
        return false;
    COdbcConnection connection;
    QString error;
    if (!connection.Open(DesktopConnectString(path), &error))
        return false;
    QSqlQuery query(connection.Database());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("Select * From GeneralInfo")) || !query.next())
        return false;
    return query.value(1).toString().compare(QLatin1String(kBrowserDatabaseVersion), Qt::CaseInsensitive) == 0;
}

bool WaitForReadableFile(const QString& path, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            return true;
        if (deadline.hasExpired()) {
            CLogger::Instance().Log(7, "Browser", "Database file \"%s\" did not open for reading in %d ms",
                                    qPrintable(path), timeoutMs);
            return false;
        }
        QThread::msleep(kFileWaitStepMs);
    }
}

bool CreateDesktopBrowserDatabase(const QString& path, QString* error)
{
    if (QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("Database exists, try importing");
        return false;
    }
    if (!IsConnectablePath(path)) {
        if (error)
            *error = QStringLiteral("A database file name may not hold a semicolon, a brace or outer blanks");
        return false;
    }
    const QStringList statements = BrowserTemplateStatements();
    if (statements.isEmpty()) {
        if (error)
            *error = QStringLiteral("The blank browser database is missing from the program");
        return false;
    }
    {
        COdbcConnection connection;
        if (!connection.Open(DesktopConnectString(path), error))
            return false;
        QSqlQuery query(connection.Database());
        for (const QString& statement : statements) {
            if (!query.exec(statement)) {
                if (error)
                    *error = query.lastError().text();
                query.finish();
                connection.Close();
                QFile::remove(path);
                return false;
            }
        }
    }
    if (!WaitForReadableFile(path)) {
        if (error)
            *error = QStringLiteral("The new browser database did not open");
        return false;
    }
    CLogger::Instance().Log(1, "Browser", "Created browser database \"%s\"", qPrintable(path));
    return true;
}

bool RegisterDefaultDataSource(const QString& dataFolder, QString* error)
{
    const QString name = QLatin1String(kDefaultBrowserDataSource);
    const QString path = QDir(dataFolder).filePath(QLatin1String(kDesktopDatabaseFileName));
    if (!QFileInfo::exists(path)) {
        QDir().mkpath(dataFolder);
        if (!CreateDesktopBrowserDatabase(path, error)) {
            CLogger::Instance().Log(7, "Browser", "Cannot make the browser database \"%s\"", qPrintable(path));
            return false;
        }
    }
    QString registerError;
    if (!RegisterDesktopDataSource(name, path, &registerError) && !registerError.isEmpty()) {
        if (error)
            *error = registerError;
        CLogger::Instance().Log(7, "Browser", "Cannot register data source \"%s\": %s", qPrintable(name),
                                qPrintable(registerError));
        return false;
    }
    QString location;
    return ResolveDataSource(name, &location);
}

std::map<QString, QString> ListBrowserDataSources()
{
    std::map<QString, QString> sources;
    std::vector<QString> names = SectionsInMode(ODBC_USER_DSN);
    for (const QString& name : SectionsInMode(ODBC_SYSTEM_DSN)) {
        if (!HasSectionInMode(ODBC_USER_DSN, name))
            names.push_back(name);
    }
    for (const QString& name : names) {
        if (!IsPlainDataSourceName(name))
            continue;
        QString location;
        if (!ResolveDataSource(name, &location) || location.isEmpty())
            continue;
        if (location.contains(kServerLocationMark)) {
            if (ServerSourceAnswers(name))
                sources[name] = location;
        } else if (IsBrowserDesktopDatabase(location)) {
            sources[name] = location;
        }
    }
    return sources;
}

} // namespace orvia::assetdb
