#include "platform/codepages/CodePage.h"

#include <array>
#include <cstddef>

namespace orvia {

namespace {

// Code units of the bytes 0x80..0x9F. Every other byte is the Latin-1 code
// point of the same value. The five bytes the code page leaves undefined keep
// their C1 control so that any byte string survives a round trip.
constexpr std::array<char16_t, 32> kHighControls = {
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021', // 80-87
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F', // 88-8F
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014', // 90-97
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178', // 98-9F
};

constexpr char kReplacementByte = '?';
constexpr char16_t kReplacementChar = u'\uFFFD';

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

} // namespace

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

char16_t Cp1252ToUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F) {
        return kHighControls[byte - 0x80];
    }
    return static_cast<char16_t>(byte);
}

int UnicodeToCp1252(char16_t unit)
{
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
        return unit;
    }
    // The C1 range and everything above Latin-1 is found in the table; only
    // the five undefined bytes keep their C1 control there.
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == unit) {
            return static_cast<int>(0x80 + i);
        }
    }
    return -1;
}

QString Cp1252ToUtf16(std::string_view bytes)
{
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out[i] = QChar(Cp1252ToUnicode(static_cast<unsigned char>(bytes[i])));
    }
    return text;
}

std::string Utf16ToCp1252(QStringView text, bool* lossy)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    bool replaced = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t unit = text[i].unicode();
        const int byte = UnicodeToCp1252(unit);
        if (byte >= 0) {
            bytes.push_back(static_cast<char>(byte));
            continue;
        }
        // A surrogate pair is one character: it becomes one '?', not two.
        if (IsHighSurrogate(unit) && i + 1 < n && IsLowSurrogate(text[i + 1].unicode())) {
            ++i;
        }
        bytes.push_back(kReplacementByte);
        replaced = true;
    }
    if (lossy) {
        *lossy = replaced;
    }
    return bytes;
}

std::string Utf16ToUtf8(QStringView text)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t unit = text[i].unicode();
        if (IsHighSurrogate(unit) && i + 1 < n && IsLowSurrogate(text[i + 1].unicode())) {
            const char16_t low = text[i + 1].unicode();
            AppendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(low) - 0xDC00));
            ++i;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            AppendUtf8(out, kReplacementChar);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

std::string Cp1252ToUtf8(std::string_view bytes)
{
    return Utf16ToUtf8(Cp1252ToUtf16(bytes));
}

std::string Utf8ToCp1252(std::string_view utf8, bool* lossy)
{
    // Qt turns malformed UTF-8 into U+FFFD, which has no byte and so becomes
    // '?' with the lossy flag set.
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    return Utf16ToCp1252(text, lossy);
}

} // namespace orvia
