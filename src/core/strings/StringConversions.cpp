#include "core/strings/StringConversions.h"

#include "platform/codepages/CodePage.h"

#include <QStringView>

#include <cstring>

namespace {

constexpr char kDefaultChar = '?';

// The text up to its first NUL.
QStringView UpToNul(const QString& text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? QStringView(text) : QStringView(text).first(nul);
}

std::string_view UpToNul(const std::string& text)
{
    return std::string_view(text.c_str());
}

// The best-fit byte of a character that Windows-1252 lacks: the character's
// compatibility decomposition, when that is one Windows-1252 character
// followed only by combining marks ("ā" -> "a", full-width "Ａ" -> "A");
// -1 when there is none.
int BestFitByte(char16_t unit)
{
    const QString decomposed = QString(QChar(unit)).normalized(QString::NormalizationForm_KD);
    if (decomposed.isEmpty() || decomposed == QString(QChar(unit))) {
        return -1;
    }
    for (qsizetype i = 1; i < decomposed.size(); ++i) {
        if (decomposed[i].category() != QChar::Mark_NonSpacing) {
            return -1;
        }
    }
    return orvia::UnicodeToCp1252(decomposed[0].unicode());
}

bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

std::string WideToAnsi(const QString& text)
{
    const QStringView view = UpToNul(text);
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(view.size()));
    for (qsizetype i = 0; i < view.size(); ++i) {
        const char16_t unit = view[i].unicode();
        int byte = orvia::UnicodeToCp1252(unit);
        if (byte < 0 && IsHighSurrogate(unit) && i + 1 < view.size() && IsLowSurrogate(view[i + 1].unicode())) {
            ++i; // one character beyond the BMP: one default byte
        } else if (byte < 0) {
            byte = BestFitByte(unit);
        }
        bytes.push_back(byte < 0 ? kDefaultChar : static_cast<char>(byte));
    }
    return bytes;
}

QString AnsiToWide(const char* text)
{
    if (!text) {
        return {};
    }
    return orvia::Cp1252ToUtf16(std::string_view(text, std::strlen(text)));
}

QString AnsiToWide(const std::string& text)
{
    return orvia::Cp1252ToUtf16(UpToNul(text));
}

std::string WideToUtf8(const QString& text)
{
    return orvia::Utf16ToUtf8(UpToNul(text));
}

std::string WideToUtf8(const char16_t* text)
{
    if (!text) {
        return {};
    }
    return orvia::Utf16ToUtf8(QStringView(text));
}

QString Utf8ToWide(const std::string& utf8)
{
    const std::string_view bytes = UpToNul(utf8);
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QString Utf8ToWide(const char* utf8)
{
    if (!utf8) {
        return {};
    }
    return QString::fromUtf8(utf8, static_cast<qsizetype>(std::strlen(utf8)));
}

orvia::Variant CStringToVariant(const QString& text)
{
    return orvia::Variant::FromString(text);
}

QString VariantToCString(const orvia::Variant& value)
{
    // The conversion works on its own copy; whatever goes wrong on the way
    // (a failed conversion, an exception) leaves the result empty.
    QString result;
    try {
        const orvia::Variant copy = value;
        QString text;
        if (orvia::Succeeded(copy.ChangeTypeToString(&text))) {
            result = text;
        }
    } catch (...) {
        result.clear();
    }
    return result;
}

std::string VariantToCStringA(const orvia::Variant& value)
{
    return WideToAnsi(VariantToCString(value));
}
