#include "assetbrowser/datasources/OdbcIniSources.h"

#include "assetdb/OdbcDataSources.h"
#include "assetdb/OdbcInstallerMode.h"

#include <odbcinst.h>

#include <array>

namespace orvia::assetbrowser {

namespace {

const char* const kAdministeredIniFile = "odbc.ini";
const char* const kAdministeredSourceList = "ODBC Data Sources";
constexpr int kAdministeredListSize = 65536;
constexpr int kAdministeredValueSize = 4096;
// The longest entry line "name=value" the installer's file reads back whole
// (its lines are read into 1000 bytes with their terminator). A longer line
// is cut when read, its rest read as a line of its own, and a value past
// 1000 bytes overruns the installer's own buffer when written.
constexpr qsizetype kAdministeredLineBytes = 999;

// One installer call in one configuration mode (put back afterwards).
class CAdministeredMode : public assetdb::COdbcInstallerMode
{
public:
    explicit CAdministeredMode(OdbcIniScope scope) : COdbcInstallerMode(scope == OdbcIniScope::System) {}
};

std::vector<QString> NulSeparated(const char* at, int length)
{
    std::vector<QString> items;
    const char* end = at + (length > 0 ? length : 0);
    while (at < end && *at) {
        items.push_back(QString::fromUtf8(at));
        at += qstrlen(at) + 1;
    }
    return items;
}

QString AdministeredValue(const QByteArray& section, const QByteArray& entry)
{
    std::array<char, kAdministeredValueSize> value{};
    const int length = SQLGetPrivateProfileString(section.constData(), entry.constData(), "", value.data(),
                                                  static_cast<int>(value.size()), kAdministeredIniFile);
    return length > 0 ? QString::fromUtf8(value.data()) : QString();
}

bool IsAdministeredKey(const QString& key)
{
    if (key.trimmed().isEmpty() || key.trimmed() != key)
        return false;
    for (const QChar c : key) {
        if (!c.isLetterOrNumber() && c != u'_' && c != u' ')
            return false;
    }
    return true;
}

bool IsAdministeredValue(const QString& value)
{
    return !value.contains(u'\n') && !value.contains(u'\r') && !value.contains(QChar(0));
}

// The entry's line fits what the installer reads back.
bool FitsAdministeredLine(const QString& key, const QString& value)
{
    return key.toUtf8().size() + 1 + value.toUtf8().size() <= kAdministeredLineBytes;
}

} // namespace

std::vector<OdbcIniSource> COdbcIniSources::List(OdbcIniScope scope)
{
    CAdministeredMode mode(scope);
    std::vector<char> list(kAdministeredListSize, '\0');
    const int length = SQLGetPrivateProfileString(nullptr, nullptr, "", list.data(), static_cast<int>(list.size()),
                                                  kAdministeredIniFile);
    std::vector<OdbcIniSource> sources;
    for (const QString& name : NulSeparated(list.data(), length)) {
        if (name.compare(QLatin1String(kAdministeredSourceList), Qt::CaseInsensitive) == 0 ||
            name.compare(QStringLiteral("ODBC"), Qt::CaseInsensitive) == 0)
            continue;
        sources.push_back({name, AdministeredValue(name.toUtf8(), QByteArrayLiteral("Driver"))});
    }
    return sources;
}

std::vector<QString> COdbcIniSources::Drivers()
{
    std::vector<char> list(kAdministeredListSize, '\0');
    WORD length = 0;
    if (!SQLGetInstalledDrivers(list.data(), static_cast<WORD>(list.size() - 1), &length))
        return {};
    return NulSeparated(list.data(), static_cast<int>(list.size()));
}

OdbcIniAttributes COdbcIniSources::Attributes(OdbcIniScope scope, const QString& name)
{
    CAdministeredMode mode(scope);
    const QByteArray section = name.toUtf8();
    std::vector<char> list(kAdministeredListSize, '\0');
    const int length = SQLGetPrivateProfileString(section.constData(), nullptr, "", list.data(),
                                                  static_cast<int>(list.size()), kAdministeredIniFile);
    OdbcIniAttributes attributes;
    for (const QString& key : NulSeparated(list.data(), length))
        attributes.emplace_back(key, AdministeredValue(section, key.toUtf8()));
    return attributes;
}

bool COdbcIniSources::Add(OdbcIniScope scope, const QString& name, const QString& driver,
                          const OdbcIniAttributes& attributes, QString* error)
{
    if (!assetdb::IsPlainDataSourceName(name)) {
        *error = QStringLiteral("\"%1\" is no data source name").arg(name);
        return false;
    }
    if (driver.isEmpty() || !IsAdministeredValue(driver) || !FitsAdministeredLine(QStringLiteral("Driver"), driver)) {
        *error = QStringLiteral("No driver chosen");
        return false;
    }
    for (const auto& [key, value] : attributes) {
        if (!IsAdministeredKey(key) || !IsAdministeredValue(value) ||
            key.compare(QStringLiteral("Driver"), Qt::CaseInsensitive) == 0) {
            *error = QStringLiteral("\"%1\" cannot be written").arg(key);
            return false;
        }
        if (!FitsAdministeredLine(key, value)) {
            *error = QStringLiteral("\"%1\" is too long to be written (%2 bytes at most for name and value)")
                         .arg(key)
                         .arg(kAdministeredLineBytes - 1);
            return false;
        }
    }
    CAdministeredMode mode(scope);
    const QByteArray section = name.toUtf8();
    if (!SQLWriteDSNToIni(section.constData(), driver.toUtf8().constData())) {
        *error = assetdb::OdbcInstallerErrorText();
        return false;
    }
    for (const auto& [key, value] : attributes) {
        if (!SQLWritePrivateProfileString(section.constData(), key.toUtf8().constData(), value.toUtf8().constData(),
                                          kAdministeredIniFile)) {
            *error = assetdb::OdbcInstallerErrorText();
            return false;
        }
    }
    return true;
}

bool COdbcIniSources::Remove(OdbcIniScope scope, const QString& name, QString* error)
{
    if (!assetdb::IsPlainDataSourceName(name)) {
        *error = QStringLiteral("\"%1\" is no data source name").arg(name);
        return false;
    }
    CAdministeredMode mode(scope);
    if (!SQLRemoveDSNFromIni(name.toUtf8().constData())) {
        *error = assetdb::OdbcInstallerErrorText();
        return false;
    }
    return true;
}

} // namespace orvia::assetbrowser
