#include "objects2d/data/DataSourceConfig.h"

#include <QFileInfo>
#include <QSet>

namespace {

const QString kConfigHeader = QStringLiteral("Orvia Data Source %1");

struct KindName
{
    DataSourceConfig::Kind kind;
    const char* name;
};

constexpr KindName kKindNames[] = {
    {DataSourceConfig::Kind::Csv, "csv"},
    {DataSourceConfig::Kind::Xml, "xml"},
    {DataSourceConfig::Kind::Odbc, "odbc"},
};

QString KindToName(DataSourceConfig::Kind kind)
{
    for (const KindName& entry : kKindNames) {
        if (entry.kind == kind) {
            return QString::fromLatin1(entry.name);
        }
    }
    return QString();
}

bool KindFromName(const QString& name, DataSourceConfig::Kind* kind)
{
    for (const KindName& entry : kKindNames) {
        if (name == QLatin1String(entry.name)) {
            *kind = entry.kind;
            return true;
        }
    }
    return false;
}

// Values are stored with "\\" and "\n" escaped, so that every value fits on
// its line.
QString EscapeConfigValue(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        if (c == QLatin1Char('\\')) {
            out += QStringLiteral("\\\\");
        } else if (c == QLatin1Char('\n')) {
            out += QStringLiteral("\\n");
        } else if (c == QLatin1Char('\r')) {
            out += QStringLiteral("\\r");
        } else {
            out += c;
        }
    }
    return out;
}

bool UnescapeConfigValue(const QString& value, QString* out)
{
    out->clear();
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != QLatin1Char('\\')) {
            *out += c;
            continue;
        }
        if (++i >= value.size()) {
            return false;
        }
        const QChar next = value[i];
        if (next == QLatin1Char('\\')) {
            *out += QLatin1Char('\\');
        } else if (next == QLatin1Char('n')) {
            *out += QLatin1Char('\n');
        } else if (next == QLatin1Char('r')) {
            *out += QLatin1Char('\r');
        } else {
            return false;
        }
    }
    return true;
}

bool SetConfigKey(DataSourceConfig& config, const QString& key, const QString& value, QString* error)
{
    if (key == QLatin1String("source")) {
        if (!KindFromName(value, &config.kind)) {
            *error = QStringLiteral("unknown source \"%1\"").arg(value);
            return false;
        }
    } else if (key == QLatin1String("file")) {
        config.file = value;
    } else if (key == QLatin1String("record")) {
        config.record = value;
    } else if (key == QLatin1String("dsn")) {
        config.dsn = value;
    } else if (key == QLatin1String("table")) {
        config.table = value;
    } else if (key == QLatin1String("columns")) {
        config.columns = value.isEmpty() ? QStringList() : value.split(QLatin1Char(','));
    } else if (key == QLatin1String("filter-column")) {
        config.filterColumn = value;
    } else if (key == QLatin1String("filter-value")) {
        config.filterValue = value;
    } else if (key == QLatin1String("name")) {
        config.name = value;
    } else {
        *error = QStringLiteral("unknown setting \"%1\"").arg(key);
        return false;
    }
    return true;
}

bool CheckConfigComplete(const DataSourceConfig& config, QString* error)
{
    switch (config.kind) {
    case DataSourceConfig::Kind::None:
        *error = QStringLiteral("no source");
        return false;
    case DataSourceConfig::Kind::Csv:
    case DataSourceConfig::Kind::Xml:
        if (config.file.isEmpty()) {
            *error = QStringLiteral("no file");
            return false;
        }
        return true;
    case DataSourceConfig::Kind::Odbc:
        if (config.dsn.isEmpty() || config.table.isEmpty()) {
            *error = QStringLiteral("no data source name or table");
            return false;
        }
        return true;
    }
    return false;
}

} // namespace

bool DataSourceConfig::Parse(const QString& text, DataSourceConfig* config, QString* error)
{
    if (text.size() > kMaxText) {
        *error = QStringLiteral("configuration too long");
        return false;
    }
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
    }
    if (lines.isEmpty() || lines.front() != kConfigHeader.arg(kVersion)) {
        *error = QStringLiteral("not a data source configuration of version %1").arg(kVersion);
        return false;
    }
    DataSourceConfig read;
    QSet<QString> seen;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.isEmpty()) {
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0) {
            *error = QStringLiteral("line %1 is not key=value").arg(i + 1);
            return false;
        }
        const QString key = line.left(equals);
        if (seen.contains(key)) {
            *error = QStringLiteral("setting \"%1\" given twice").arg(key);
            return false;
        }
        seen.insert(key);
        QString value;
        if (!UnescapeConfigValue(line.mid(equals + 1), &value)) {
            *error = QStringLiteral("bad escape on line %1").arg(i + 1);
            return false;
        }
        if (!SetConfigKey(read, key, value, error)) {
            return false;
        }
    }
    if (!CheckConfigComplete(read, error)) {
        return false;
    }
    *config = read;
    return true;
}

QString DataSourceConfig::Format() const
{
    QString text = kConfigHeader.arg(kVersion) + QLatin1Char('\n');
    const auto line = [&text](const char* key, const QString& value) {
        if (!value.isEmpty()) {
            text += QLatin1String(key) + QLatin1Char('=') + EscapeConfigValue(value) + QLatin1Char('\n');
        }
    };
    line("source", KindToName(kind));
    line("file", file);
    line("record", record);
    line("dsn", dsn);
    line("table", table);
    line("columns", columns.join(QLatin1Char(',')));
    line("filter-column", filterColumn);
    line("filter-value", filterValue);
    line("name", name);
    return text;
}

QString DataSourceConfig::DisplayName() const
{
    if (!name.isEmpty()) {
        return name;
    }
    if (kind == Kind::Odbc) {
        return dsn + QStringLiteral(": ") + table;
    }
    return QFileInfo(file).fileName();
}
