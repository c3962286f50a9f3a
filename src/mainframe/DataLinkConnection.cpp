#include "mainframe/DataLinkConnection.h"

#include "objects2d/data/CsvRecordReader.h"
#include "objects2d/data/DataFile.h"
#include "objects2d/data/DataSourceConfig.h"
#include "objects2d/data/SqlRecordReader.h"
#include "objects2d/data/XmlRecordReader.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"

#include <QDateTime>
#include <QLocale>

namespace orvia {

namespace {

constexpr uint32_t kByteMask = 0xFFu;
constexpr int kEnabledShift = 0;
constexpr int kDecimalsShift = 16;
constexpr int kFormatShift = 24;
// The width of a number formatted by column type.
constexpr int kNumberWidth = 9;
constexpr uint32_t kQuestionType = MB_ICONWARNING | MB_TOPMOST;

QByteArray Utf8(const QString& text)
{
    return text.toUtf8();
}

bool IsNumber(const QString& text, double* value)
{
    bool ok = false;
    *value = text.trimmed().toDouble(&ok);
    return ok && !text.trimmed().isEmpty();
}

QString Number(double value, int32_t decimals)
{
    return QString::asprintf("%*.*f", kNumberWidth, static_cast<int>(decimals), value);
}

// The SQL types of ODBC columns (the ODBC headers' values).
enum OdbcColumnSqlType : int32_t {
    kOdbcChar = 1,
    kOdbcNumeric = 2,
    kOdbcDecimal = 3,
    kOdbcInteger = 4,
    kOdbcSmallInt = 5,
    kOdbcFloat = 6,
    kOdbcReal = 7,
    kOdbcDouble = 8,
    kOdbcDate = 9,
    kOdbcTime = 10,
    kOdbcTimestamp = 11,
    kOdbcVarChar = 12,
    kOdbcTypeDate = 91,
    kOdbcTypeTime = 92,
    kOdbcTypeTimestamp = 93,
    kOdbcLongVarChar = -1,
    kOdbcBigInt = -5,
    kOdbcTinyInt = -6,
    kOdbcBit = -7,
    kOdbcWChar = -8,
    kOdbcWVarChar = -9,
    kOdbcWLongVarChar = -10,
};

// Money: NUMERIC or DECIMAL of precision 19 or 10 and scale 4.
constexpr int32_t kMoneyScale = 4;
constexpr int32_t kMoneyPrecision = 19;
constexpr int32_t kSmallMoneyPrecision = 10;

bool IsMoneyColumn(const DataRecordSet::ColumnType& type)
{
    return (type.sqlType == kOdbcNumeric || type.sqlType == kOdbcDecimal) && type.digits == kMoneyScale &&
           (type.size == kMoneyPrecision || type.size == kSmallMoneyPrecision);
}

QString CurrencySign()
{
    const QString sign = QLocale().currencySymbol();
    return sign.isEmpty() ? QStringLiteral("$") : sign.left(1);
}

// A date of 1899-12-30 is a time of day; a time of 00:00:00 a date.
QString FormatDateTime(const QString& text)
{
    const QLocale locale;
    QDateTime stamp = QDateTime::fromString(text.trimmed(), Qt::ISODate);
    if (!stamp.isValid()) {
        const QDate date = QDate::fromString(text.trimmed(), Qt::ISODate);
        if (date.isValid())
            return locale.toString(date, QLocale::ShortFormat);
        const QTime time = QTime::fromString(text.trimmed(), Qt::ISODate);
        return time.isValid() ? locale.toString(time, QLocale::ShortFormat) : QString();
    }
    if (stamp.date() == QDate(1899, 12, 30))
        return locale.toString(stamp.time(), QLocale::ShortFormat);
    if (stamp.time() == QTime(0, 0))
        return locale.toString(stamp.date(), QLocale::ShortFormat);
    return locale.toString(stamp, QLocale::ShortFormat);
}

} // namespace

CDataLinkConnection::Options CDataLinkConnection::Options::Unpack(uint32_t word)
{
    Options options;
    options.enabled = ((word >> kEnabledShift) & kByteMask) != 0;
    options.decimals = static_cast<int32_t>((word >> kDecimalsShift) & kByteMask);
    options.formatByType = ((word >> kFormatShift) & kByteMask) != 0;
    return options;
}

QString CDataLinkConnection::FormatByType(const QString& text, int32_t decimals)
{
    const QString value = text.trimmed();
    double number = 0.0;
    if (value.isEmpty())
        return text;
    if (IsNumber(value, &number))
        return Number(number, decimals);
    // A currency or unit sign in front, or a sign behind.
    if (value.size() > 1 && IsNumber(value.mid(1), &number))
        return value.left(1) + Number(number, decimals);
    if (value.size() > 1 && IsNumber(value.left(value.size() - 1), &number))
        return Number(number, decimals) + value.right(1);
    return text;
}

QString CDataLinkConnection::FormatColumnValue(const QString& text, const DataRecordSet::ColumnType& type,
                                              int32_t decimals)
{
    double number = 0.0;
    const bool numeric = IsNumber(text, &number);
    QString value;
    switch (type.sqlType) {
    case kOdbcBit:
    case kOdbcTinyInt:
        value = numeric ? QString::number(static_cast<long long>(number)) : QString();
        break;
    case kOdbcSmallInt:
    case kOdbcInteger:
    case kOdbcBigInt:
        if (!numeric)
            break;
        value = decimals != 0 ? Number(number, decimals) : QString::number(static_cast<long long>(number));
        break;
    case kOdbcReal:
    case kOdbcFloat:
    case kOdbcDouble:
        value = numeric ? Number(number, decimals) : QString();
        break;
    case kOdbcTypeDate:
    case kOdbcTypeTime:
    case kOdbcTypeTimestamp:
    case kOdbcDate:
    case kOdbcTime:
    case kOdbcTimestamp:
        value = FormatDateTime(text);
        break;
    case kOdbcChar:
    case kOdbcVarChar:
    case kOdbcLongVarChar:
    case kOdbcWChar:
    case kOdbcWVarChar:
    case kOdbcWLongVarChar:
    case kOdbcNumeric:
    case kOdbcDecimal:
        // Their default C type is text.
        value = FormatByType(text, decimals);
        break;
    default:
        break;
    }
    if (IsMoneyColumn(type))
        value = CurrencySign() + value.trimmed();
    return value;
}

bool CDataLinkConnection::IsFileSource(const QString& source)
{
    return source.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive) ||
           source.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive);
}

void CDataLinkConnection::Close()
{
    m_source.clear();
    m_recordsKey.clear();
    m_records = DataRecordSet();
}

void CDataLinkConnection::Reset()
{
    Close();
    m_failed.clear();
}

int32_t CDataLinkConnection::Query(const Link& link, QString* text)
{
    if (!m_source.isEmpty() && m_source != link.source)
        Close();
    if (link.source.isEmpty()) {
        Reset();
        return kNotRead;
    }
    const Options options = Options::Unpack(link.options);
    if (!options.enabled)
        return kNotRead;
    // Wide-character reading is for plain text only.
    const bool wide = m_wideMode && !options.formatByType;
    CLogger::Instance().Log(1, "Automation", wide ? "Querying \"%s\" for record %d of table \"%s\", field \"%s\" (Unicode)"
                                                  : "Querying \"%s\" for record %d of table \"%s\", field \"%s\"",
                            Utf8(link.source).constData(), link.record, Utf8(link.table).constData(),
                            Utf8(link.field).constData());
    if (m_failed.contains(link.source))
        return kNotRead;
    return ReadValue(link, options, wide, text);
}

CDataLinkConnection::Load CDataLinkConnection::LoadRecords(const Link& link, QString* error, QString* file)
{
    const QString key = link.table + QLatin1Char('\n') + link.field;
    if (m_source == link.source && m_recordsKey == key)
        return Load::Read;
    DataSourceConfig config;
    DataRecordSet records;
    if (IsFileSource(link.source)) {
        *file = link.source;
        QByteArray bytes;
        if (!ReadDataFile(link.source, &bytes, error))
            return Load::ConnectFailed;
        const bool parsed = link.source.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)
                                ? CsvRecordReader::Parse(bytes, &records, error)
                                : XmlRecordReader::Parse(bytes, link.table, &records, error);
        if (!parsed)
            return Load::QueryFailed;
    } else {
        if (!SqlRecordReader::IsPlainDataSourceName(link.source)) {
            *error = QStringLiteral("DSN Registration Invalid");
            return Load::ConnectFailed;
        }
        config.kind = DataSourceConfig::Kind::Odbc;
        config.dsn = link.source;
        config.table = link.table;
        config.columns = QStringList{link.field};
        bool connected = false;
        if (!SqlRecordReader::Read(config, &records, error, &connected))
            return connected ? Load::QueryFailed : Load::ConnectFailed;
    }
    m_source = link.source;
    m_recordsKey = key;
    m_records = std::move(records);
    return Load::Read;
}

int32_t CDataLinkConnection::ReadValue(const Link& link, const Options& options, bool wide, QString* text)
{
    QString error;
    QString file;
    const Load load = LoadRecords(link, &error, &file);
    if (load != Load::Read && wide) {
        const int32_t answer = AskWide(link, error);
        if (answer != IDRETRY)
            return answer == IDABORT ? kStopUpdate : kNotRead;
        // Retry: the rest of the update reads without wide-character mode.
        m_wideMode = false;
        return ReadValue(link, options, false, text);
    }
    if (load == Load::ConnectFailed)
        return AskConnectFailed(link, error, file);
    const qsizetype column = load == Load::Read ? m_records.FieldIndex(link.field) : -1;
    if (column < 0) {
        if (error.isEmpty())
            error = QStringLiteral("no field \"%1\"").arg(link.field);
        return AskOkCancel(QStringLiteral("DBLink could not get field '%1' from table '%2' of data source '%3'\n%4")
                               .arg(link.field, link.table, link.source, error));
    }
    if (link.record < 1 || static_cast<size_t>(link.record) > m_records.records.size()) {
        if (wide) {
            const int32_t answer =
                AskWide(link, QStringLiteral("record %1 is past the last record").arg(link.record));
            if (answer != IDRETRY)
                return answer == IDABORT ? kStopUpdate : kNotRead;
            m_wideMode = false;
            return ReadValue(link, options, false, text);
        }
        return AskOkCancel(QStringLiteral("DBLink could not move to record %1 in table %2 of data source %3")
                               .arg(link.record)
                               .arg(link.table, link.source));
    }
    const QStringList& record = m_records.records[static_cast<size_t>(link.record - 1)];
    QString value = column < record.size() ? record[column] : QString();
    if (options.formatByType) {
        const size_t index = static_cast<size_t>(column);
        value = index < m_records.columnTypes.size()
                    ? FormatColumnValue(value, m_records.columnTypes[index], options.decimals)
                    : FormatByType(value, options.decimals);
    }
    *text = value.trimmed();
    if (wide)
        CLogger::Instance().Log(1, "Automation", "Unicode DBLink returning \"%s\" (length %d)",
                                Utf8(*text).constData(), static_cast<int>(text->size()));
    else
        CLogger::Instance().Log(1, "Automation", "DBLink returning %s, len=%d", Utf8(*text).constData(),
                                static_cast<int>(text->size()));
    return kRead;
}

int32_t CDataLinkConnection::AskConnectFailed(const Link& link, const QString& failure, const QString& file)
{
    m_failed.append(link.source);
    QString question = QStringLiteral("DBLink could not connect to data source \"%1\"\n\n%2").arg(link.source, failure);
    if (file.isEmpty())
        question += QStringLiteral("\nVerify ODBC registration in Control Panel");
    else
        question += QStringLiteral("\nDatabase \"%1\" could not be opened.").arg(file);
    return AskOkCancel(question);
}

int32_t CDataLinkConnection::AskWide(const Link& link, const QString& error)
{
    const QString question =
        QStringLiteral("Unicode DBLink Error: %1\n\nData Source: %2\nTable: %3\nField: %4\nRecord: %5\n\nContinue?")
            .arg(error, link.source, link.table, link.field)
            .arg(link.record);
    return orvia::ServiceOrDefault<PromptService>().Prompt(
        PromptRequest::FromType(question, MB_ABORTRETRYIGNORE | kQuestionType, IDIGNORE));
}

int32_t CDataLinkConnection::AskOkCancel(const QString& text)
{
    const int32_t answer =
        orvia::ServiceOrDefault<PromptService>().Prompt(PromptRequest::FromType(text, MB_OKCANCEL | kQuestionType, IDOK));
    return answer == IDCANCEL ? kStopUpdate : kNotRead;
}

} // namespace orvia
