#include "text/rtf/RtfText.h"

namespace orvia {

namespace {

constexpr const char* kRtfTextParagraphMark = "\\par ";

std::string RtfTextInput(QStringView text, bool escapeMarkup)
{
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit == u'\r' || unit == u'\n') {
            if (unit == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i; // CR LF is one break
            bytes += kRtfTextParagraphMark;
        } else if (escapeMarkup && (unit == u'\\' || unit == u'{' || unit == u'}')) {
            bytes.push_back('\\');
            bytes.push_back(static_cast<char>(unit));
        } else {
            bytes += WideToRtfText(text.mid(i, 1));
        }
    }
    return bytes;
}

} // namespace

std::string WideToRtfText(QStringView text)
{
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.size()));
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit < 256) {
            bytes.push_back(static_cast<char>(unit));
        } else {
            bytes += "\\u";
            bytes += std::to_string(static_cast<unsigned>(unit));
            bytes.push_back(' ');
        }
    }
    return bytes;
}

std::string WideToRtfInput(QStringView text)
{
    return RtfTextInput(text, false);
}

std::string PlainTextToRtfInput(QStringView text)
{
    return RtfTextInput(text, true);
}

} // namespace orvia
