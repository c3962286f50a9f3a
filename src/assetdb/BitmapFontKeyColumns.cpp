#include "assetdb/BitmapFontKeyColumns.h"

namespace orvia::assetdb {

namespace {

constexpr int kHighestKeyCode = 255;

// Codes 0 to 127 that are not a digit or a letter.
const char* const kNamedKeyColumns[kLowKeyCount] = {
    "KeyNUL", "KeySOH", "KeySTX", "KeyETX", "KeyEOT", "KeyENQ", "KeyACK", "KeyBEL", "KeyBS", "KeyHT", "KeyLF",
    "KeyVT", "KeyFF", "KeyCR", "KeySO", "KeySI", "KeySLE", "KeyCS1", "KeyDC2", "KeyDC3", "KeyDC4", "KeyNAK",
    "KeySYN", "KeyETB", "KeyCAN", "KeyEM", "KeySTB", "KeyESC", "KeyFS", "KeyGS", "KeyRS", "KeyUS", "KeySpace",
    "KeyExclamationPoint", "KeyDoubleQuote", "KeyPoundSign", "KeyDollarSign", "KeyPercentSign", "KeyAmpersand",
    "KeySingleQuote", "KeyLeftParentheses", "KeyRightParentheses", "KeyAsterisk", "KeyPlusSign", "KeyComma",
    "KeyMinusSign", "KeyPeriod", "KeySlash", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, "KeyColon", "KeySemiColon", "KeyLessThanSign", "KeyEqualSign",
    "KeyGreaterThanSign", "KeyQuestionMark", "KeyAtSign", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "KeyLeftBrace", "KeyBackSlash",
    "KeyRightBrace", "KeyCaret", "KeyUnderscore", "KeyApostrophe", nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "KeyLeftCurlyBrace",
    "KeyPipe", "KeyRightCurlyBrace", "KeyTilda", "KeyDEL",
};

} // namespace

QString BitmapFontKeyColumn(int code)
{
    if (code < 0 || code > kHighestKeyCode)
        return QString();
    if (code >= kLowKeyCount)
        return QStringLiteral("Key%1").arg(code);
    if (code >= '0' && code <= '9')
        return QStringLiteral("Key") + QChar(code);
    if (code >= 'A' && code <= 'Z')
        return QStringLiteral("Key") + QChar(code);
    if (code >= 'a' && code <= 'z')
        return QStringLiteral("KeyLower") + QChar(code - 'a' + 'A');
    return QLatin1String(kNamedKeyColumns[code]);
}

std::vector<QString> BitmapFontKeyColumns(int first, int count)
{
    std::vector<QString> names;
    names.reserve(static_cast<size_t>(count));
    for (int code = first; code < first + count; ++code)
        names.push_back(BitmapFontKeyColumn(code));
    return names;
}

} // namespace orvia::assetdb
