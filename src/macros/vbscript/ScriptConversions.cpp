#include "macros/vbscript/ScriptConversions.h"

#include "macros/vbscript/ScriptFailure.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cmath>
#include <cstdio>
#include <limits>

namespace orvia::vbscript {

namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr int kSignificantDigits = 15;

// The 30 December 1899 the date numbers count from.
QDate OleDateOrigin()
{
    return QDate(1899, 12, 30);
}

bool ParseHexText(const QString& text, double* number)
{
    if (text.size() < 3 || text.size() > 10)
        return false;
    bool ok = false;
    const uint32_t bits = text.mid(2).toUInt(&ok, 16);
    if (!ok)
        return false;
    // Four digits or fewer are an Integer, more a Long, as the literals read.
    if (text.size() <= 6)
        *number = static_cast<int16_t>(static_cast<uint16_t>(bits));
    else
        *number = static_cast<int32_t>(bits);
    return true;
}

constexpr int kTwoDigitYearPivot = 30;
constexpr int kHoursPerHalfDay = 12;

int FullYear(int year, qsizetype digits)
{
    if (digits > 2)
        return year;
    return year < kTwoDigitYearPivot ? 2000 + year : 1900 + year;
}

} // namespace

bool TextToDate(const QString& text, double* oleDate)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*(?:(\d{1,4})([/-])(\d{1,2})\2(\d{1,4}))?\s*(?:(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?\s*([AaPp][Mm])?)?\s*$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    const bool hasDate = !match.captured(1).isEmpty();
    const bool hasTime = !match.captured(5).isEmpty();
    if (!hasDate && !hasTime)
        return false;
    double days = 0.0;
    if (hasDate) {
        const QString first = match.captured(1);
        const QString last = match.captured(4);
        int year = 0;
        int month = 0;
        int day = 0;
        if (first.size() > 2) {
            // Year first: 2027-01-02.
            if (last.size() > 2)
                return false;
            year = first.toInt();
            month = match.captured(3).toInt();
            day = last.toInt();
        } else {
            month = first.toInt();
            day = match.captured(3).toInt();
            year = FullYear(last.toInt(), last.size());
        }
        const QDate date(year, month, day);
        if (!date.isValid() || year < 100)
            return false;
        days = static_cast<double>(OleDateOrigin().daysTo(date));
    }
    if (hasTime) {
        int hour = match.captured(5).toInt();
        const int minute = match.captured(6).toInt();
        const int second = match.captured(7).isEmpty() ? 0 : match.captured(7).toInt();
        const QString half = match.captured(8).toLower();
        if (!half.isEmpty()) {
            if (hour < 1 || hour > kHoursPerHalfDay)
                return false;
            hour = hour % kHoursPerHalfDay + (half == QLatin1String("pm") ? kHoursPerHalfDay : 0);
        }
        if (hour > 23 || minute > 59 || second > 59)
            return false;
        days += (hour * 3600.0 + minute * 60.0 + second) / kSecondsPerDay;
    }
    *oleDate = days;
    return true;
}

void CheckTextLength(qsizetype length)
{
    if (length > kMaxTextLength)
        ThrowRuntimeError(kErrOutOfMemory);
}

bool TextToNumber(const QString& given, double* number)
{
    const QString text = given.trimmed();
    if (text.isEmpty())
        return false;
    if (text.startsWith(QLatin1String("&h"), Qt::CaseInsensitive))
        return ParseHexText(text, number);
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return false;
    *number = value;
    return true;
}

QString RealToText(double number)
{
    if (number == 0.0)
        return QStringLiteral("0");
    if (std::isnan(number))
        return QStringLiteral("NaN");
    if (std::isinf(number))
        return number < 0 ? QStringLiteral("-1.#INF") : QStringLiteral("1.#INF");
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*G", kSignificantDigits, number);
    QString text = QString::fromLatin1(buffer);
    // "%G" keeps the exponent's leading zeros ("1E+020" on some libraries,
    // "1E+20" here) and strips trailing zeros of the fraction already.
    const qsizetype exponent = text.indexOf(QLatin1Char('E'));
    if (exponent >= 0) {
        QString mantissa = text.left(exponent);
        QString power = text.mid(exponent + 2);
        const QChar sign = text.at(exponent + 1);
        while (power.size() > 2 && power.startsWith(QLatin1Char('0')))
            power.remove(0, 1);
        text = mantissa + QLatin1Char('E') + sign + power;
    }
    return text;
}

QString DateToText(double oleDate)
{
    const double days = std::floor(oleDate);
    const int64_t seconds = std::llround((oleDate - days) * kSecondsPerDay);
    const QDate date = OleDateOrigin().addDays(static_cast<qint64>(days));
    QString text;
    if (days != 0.0)
        text = QStringLiteral("%1/%2/%3").arg(date.month()).arg(date.day()).arg(date.year());
    if (seconds != 0 || days == 0.0) {
        const int64_t hour = (seconds / 3600) % 24;
        const int64_t minute = (seconds / 60) % 60;
        const int64_t second = seconds % 60;
        const int64_t shown = hour % 12 == 0 ? 12 : hour % 12;
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += QStringLiteral("%1:%2:%3 %4")
                    .arg(shown)
                    .arg(minute, 2, 10, QLatin1Char('0'))
                    .arg(second, 2, 10, QLatin1Char('0'))
                    .arg(hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
    }
    return text;
}

int DatePart(double oleDate, int part)
{
    const double days = std::floor(oleDate);
    const int64_t seconds = std::llround((oleDate - days) * kSecondsPerDay);
    const QDate date = OleDateOrigin().addDays(static_cast<qint64>(days));
    switch (part) {
    case kPartYear:
        return date.year();
    case kPartMonth:
        return date.month();
    case kPartDay:
        return date.day();
    case kPartHour:
        return static_cast<int>((seconds / 3600) % 24);
    case kPartMinute:
        return static_cast<int>((seconds / 60) % 60);
    default:
        return static_cast<int>(seconds % 60);
    }
}

double CurrentOleDate()
{
    const QDateTime now = QDateTime::currentDateTime();
    const double days = static_cast<double>(OleDateOrigin().daysTo(now.date()));
    return days + now.time().msecsSinceStartOfDay() / 1000.0 / kSecondsPerDay;
}

QString ToText(const ScriptValue& value)
{
    switch (value.Type()) {
    case VT_EMPTY:
        return QString();
    case VT_NULL:
        ThrowRuntimeError(kErrInvalidNull);
    case VT_BSTR:
        return value.TextValue();
    case VT_BOOL:
        return value.WholeValue() != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case VT_R4:
    case VT_R8:
        return RealToText(value.RealValue());
    case kDateType:
        return DateToText(value.RealValue());
    case VT_ERROR:
        return QStringLiteral("Error %1").arg(value.WholeValue());
    default:
        if (value.IsWhole())
            return QString::number(value.WholeValue());
        ThrowRuntimeError(kErrTypeMismatch);
    }
}

double ToReal(const ScriptValue& value)
{
    switch (value.Type()) {
    case VT_EMPTY:
        return 0.0;
    case VT_NULL:
        ThrowRuntimeError(kErrInvalidNull);
    case VT_R4:
    case VT_R8:
    case kDateType:
        return value.RealValue();
    case VT_BSTR: {
        double number = 0.0;
        if (TextToNumber(value.TextValue(), &number))
            return number;
        const QString trimmed = value.TextValue().trimmed();
        if (trimmed.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return -1.0;
        if (trimmed.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return 0.0;
        ThrowRuntimeError(kErrTypeMismatch);
    }
    default:
        if (value.IsWhole())
            return static_cast<double>(value.WholeValue());
        ThrowRuntimeError(kErrTypeMismatch);
    }
}

int32_t ToLong(const ScriptValue& value)
{
    if (value.IsWhole()) {
        const int64_t number = value.WholeValue();
        if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max())
            ThrowRuntimeError(kErrOverflow);
        return static_cast<int32_t>(number);
    }
    const double rounded = std::nearbyint(ToReal(value));
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0))
        ThrowRuntimeError(kErrOverflow);
    return static_cast<int32_t>(rounded);
}

int16_t ToInteger(const ScriptValue& value)
{
    const double rounded = value.IsWhole() ? static_cast<double>(value.WholeValue()) : std::nearbyint(ToReal(value));
    if (!(rounded >= -32768.0 && rounded <= 32767.0))
        ThrowRuntimeError(kErrOverflow);
    return static_cast<int16_t>(rounded);
}

bool ToBool(const ScriptValue& value)
{
    if (value.IsWhole())
        return value.WholeValue() != 0;
    return ToReal(value) != 0.0;
}

} // namespace orvia::vbscript
