#include "mainframe/TemplateFieldString.h"

#include <algorithm>
#include <utility>

namespace orvia {

namespace {

constexpr QChar kSeparator = QLatin1Char('\\');
constexpr QChar kLineFeed = QLatin1Char('\n');
constexpr QChar kTab = QLatin1Char('\t');
constexpr QChar kCarriageReturn = QLatin1Char('\r');

// Windows-1252 characters of the bytes 0x80 to 0x9F (the five unassigned
// bytes keep their values).
constexpr char16_t kFieldStringCp1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
constexpr uint8_t kFieldStringFirstCp1252 = 0x80;
constexpr uint8_t kFieldStringLastCp1252 = 0x9F;
// The R command's message number: at most this many digits are read.
constexpr qsizetype kExternalUpdateDigits = 20;
// The count of fields leaves out the two backslashes around the values.
constexpr int32_t kExternalUpdateFrame = 2;

} // namespace

QString WidenFieldString(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto value = static_cast<uint8_t>(byte);
        if (value == 0)
            break;
        const bool mapped = value >= kFieldStringFirstCp1252 && value <= kFieldStringLastCp1252;
        text.append(QChar(mapped ? kFieldStringCp1252[value - kFieldStringFirstCp1252] : char16_t{value}));
    }
    return text;
}

ExternalUpdateText ReadExternalUpdateText(const QString& text)
{
    ExternalUpdateText read;
    qsizetype digits = 0;
    while (digits < text.size() && text[digits] >= QLatin1Char('0') && text[digits] <= QLatin1Char('9'))
        ++digits;
    // A number too large for 64 bits names none (it is never wrapped round).
    bool fits = false;
    const qint64 number = text.left(std::min(digits, kExternalUpdateDigits)).toLongLong(&fits);
    if (digits > 0 && fits)
        read.number = number;
    read.fieldCount = static_cast<int32_t>(text.mid(digits).count(kSeparator)) - kExternalUpdateFrame;
    read.valuesStart = digits < text.size() && text[digits] == kSeparator ? digits + 1 : digits;
    return read;
}

CFieldStringReader::CFieldStringReader(QString text) : m_text(std::move(text))
{
    m_pendingEmpty = m_text.startsWith(kSeparator);
    m_ended = m_text.isEmpty();
}

// The end of the string, a carriage return or a line feed.
bool CFieldStringReader::IsEndAt(qsizetype at) const
{
    return at >= m_text.size() || m_text[at] == QLatin1Char('\r') || m_text[at] == QLatin1Char('\n');
}

// A pending empty value: it is the separator alone. The pending state lasts
// while further backslashes follow; a separator that closes the string ends
// the update instead.
std::optional<CFieldStringReader::Value> CFieldStringReader::NextKept()
{
    const bool twoSeparators = m_at + 1 < m_text.size() && m_text[m_at + 1] == kSeparator;
    if (!twoSeparators)
        m_pendingEmpty = false;
    if (IsEndAt(m_at + 1)) {
        m_ended = true;
        return std::nullopt;
    }
    ++m_at;
    return Value{QString(), true};
}

qsizetype CFieldStringReader::ValueEnd(Kind kind) const
{
    bool inBackground = false;
    for (qsizetype at = m_at; at < m_text.size(); ++at) {
        const QChar c = m_text[at];
        if (inBackground) {
            inBackground = c != QLatin1Char(']');
            continue;
        }
        if (c == kSeparator || ((kind == Kind::Object || kind == Kind::Template) && c == kLineFeed))
            return at;
        if (kind == Kind::Template && c == kCarriageReturn && IsEndAt(at + 1))
            return at;
        if (kind == Kind::TextWithCommands && c == kTab && at + 2 < m_text.size() &&
            m_text[at + 1] == QLatin1Char('[') && m_text[at + 2].toLower() == QLatin1Char('b'))
            inBackground = true;
    }
    return m_text.size();
}

std::optional<CFieldStringReader::Value> CFieldStringReader::Next(Kind kind)
{
    if (m_ended || m_at >= m_text.size()) {
        m_ended = true;
        return std::nullopt;
    }
    if (m_pendingEmpty)
        return NextKept();
    const qsizetype found = ValueEnd(kind);
    const qsizetype end = found < m_text.size() ? found : -1;
    Value value{m_text.mid(m_at, end < 0 ? -1 : end - m_at), false};
    if (end < 0) {
        // The last value runs to the end of the string.
        m_at = m_text.size();
        m_ended = true;
        return value;
    }
    m_at = end + 1;
    if (m_text[end] == kCarriageReturn) {
        // A 3D template's closing carriage return ends the update.
        m_ended = true;
    } else if (m_at >= m_text.size()) {
        m_ended = true;
    } else if (m_text[m_at] == kSeparator) {
        if (IsEndAt(m_at + 1))
            m_ended = true;
        else
            m_pendingEmpty = true;
    }
    return value;
}

} // namespace orvia
