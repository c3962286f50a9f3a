#include "ui/legacy/LegacyMessageIds.h"

namespace {

const QString kLegacyThumbnailEnd = QStringLiteral(".TN");
constexpr qsizetype kLegacyShortIdLimit = 7;
constexpr qsizetype kLegacyShortRangeLimit = 4;
constexpr qsizetype kLegacyMaxIdDigits = 9;

bool LegacyAllDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

namespace orvia::ui {

std::optional<LegacyMessageId> ParseLegacyMessageId(const QString& text)
{
    QString digits = text;
    if (digits.startsWith(QLatin1Char('.')))
        digits.remove(0, 1);
    LegacyMessageId id;
    if (digits.endsWith(kLegacyThumbnailEnd)) {
        id.thumbnail = true;
        digits.chop(kLegacyThumbnailEnd.size());
    }
    // Leading zeros aside, more digits than a 9-digit number are too many.
    QString significant = digits;
    while (significant.size() > 1 && significant.startsWith(QLatin1Char('0')))
        significant.remove(0, 1);
    if (!LegacyAllDigits(digits) || significant.size() > kLegacyMaxIdDigits)
        return std::nullopt;
    const uint64_t number = significant.toULongLong();
    if (number > kLegacyMaxMessageId)
        return std::nullopt;
    id.number = static_cast<uint32_t>(number);
    id.width = digits.size() <= kLegacyShortIdLimit ? 4 : 8;
    return id;
}

LegacyIdRequest ParseLegacyIdRequest(const QString& text)
{
    LegacyIdRequest request;
    if (text == kLegacySelectedFiles) {
        request.kind = LegacyIdKind::Selected;
        return request;
    }
    if (text == QLatin1String("*")) {
        request.kind = LegacyIdKind::Wildcard;
        return request;
    }
    const qsizetype dash = text.indexOf(QLatin1Char('-'));
    if (text.size() > 2 && dash >= 0) {
        const QString firstText = text.left(dash);
        const auto first = ParseLegacyMessageId(firstText);
        const auto last = ParseLegacyMessageId(text.mid(dash + 1));
        if (!first || !last)
            return request;
        const qsizetype firstLength = firstText.startsWith(QLatin1Char('.')) ? firstText.size() - 1 : firstText.size();
        request.kind = LegacyIdKind::Range;
        request.first = *first;
        request.last = *last;
        request.first.width = request.last.width = firstLength <= kLegacyShortRangeLimit ? 4 : 8;
        return request;
    }
    if (const auto single = ParseLegacyMessageId(text)) {
        request.kind = LegacyIdKind::Single;
        request.first = *single;
    }
    return request;
}

QString LegacyMessageFileName(const LegacyMessageId& id)
{
    QString name = QStringLiteral(".%1").arg(id.number, id.width, 10, QLatin1Char('0'));
    if (id.thumbnail)
        name += kLegacyThumbnailEnd;
    return name;
}

} // namespace orvia::ui
