#include "xmltemplates/builder/AttributeValues.h"

#include <QByteArray>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace orvia::xmltemplates {

namespace {

constexpr qsizetype kColorHexTextLength = 10;
constexpr qsizetype kColorHexDigits = 8;

// Decimal digits after optional white space and sign, saturated at the
// 64-bit limits (which no 32-bit reader reaches unsaturated).
int64_t ReadAttributeDecimal(const QString& text)
{
    qsizetype at = 0;
    while (at < text.size() && text.at(at).isSpace())
        ++at;
    bool negative = false;
    if (at < text.size() && (text.at(at) == u'+' || text.at(at) == u'-')) {
        negative = text.at(at) == u'-';
        ++at;
    }
    constexpr int64_t kAttributeDecimalLimit = std::numeric_limits<int64_t>::max() / 10 - 10;
    int64_t value = 0;
    for (; at < text.size(); ++at) {
        const char16_t c = text.at(at).unicode();
        if (c < u'0' || c > u'9')
            break;
        if (value < kAttributeDecimalLimit)
            value = value * 10 + (c - u'0');
    }
    return negative ? -value : value;
}

} // namespace

int32_t ReadIntValue(const QString& text)
{
    const int64_t value = ReadAttributeDecimal(text);
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

double ReadDoubleValue(const QString& text)
{
    // strtod reads in the C locale, which the program keeps for numbers.
    const QByteArray bytes = text.toLatin1();
    errno = 0;
    const double value = std::strtod(bytes.constData(), nullptr);
    if (!std::isfinite(value))
        return std::signbit(value) ? std::numeric_limits<double>::lowest() : std::numeric_limits<double>::max();
    return value;
}

bool ReadBoolValue(const QString& text, bool* value)
{
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        *value = true;
        return true;
    }
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        *value = false;
        return true;
    }
    return false;
}

uint32_t ReadColorValue(const QString& text)
{
    if (text.size() == kColorHexTextLength && (text.at(1) == u'x' || text.at(1) == u'X')) {
        uint32_t value = 0;
        for (const QChar c : text.right(kColorHexDigits)) {
            const int digit = QStringLiteral("0123456789abcdef").indexOf(c.toLower());
            if (digit < 0)
                break;
            value = value * 16u + static_cast<uint32_t>(digit);
        }
        return value;
    }
    const int64_t value = ReadAttributeDecimal(text);
    // A decimal colour may be written signed or as its unsigned 32 bits.
    if (value > std::numeric_limits<uint32_t>::max())
        return std::numeric_limits<uint32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return static_cast<uint32_t>(std::numeric_limits<int32_t>::min());
    return static_cast<uint32_t>(value);
}

QStringList ReadNameList(const QString& text)
{
    QStringList names;
    QString name;
    for (const QChar c : text) {
        if (c == u' ' || c == u',' || c == u'\n' || c == u'\t') {
            if (!name.isEmpty())
                names.append(name);
            name.clear();
        } else {
            name.append(c);
        }
    }
    if (!name.isEmpty())
        names.append(name);
    return names;
}

} // namespace orvia::xmltemplates
