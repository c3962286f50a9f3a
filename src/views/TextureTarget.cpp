#include "views/TextureTarget.h"

namespace {

bool TextureTargetNumber(const QString& text, int32_t* number)
{
    bool ok = false;
    *number = text.toInt(&ok, 10);
    return ok && !text.isEmpty() && text.front().isDigit();
}

} // namespace

namespace orvia::views {

std::optional<TextureTarget> ParseTextureTarget(const QString& target)
{
    const qsizetype first = target.indexOf(QLatin1Char(':'));
    TextureTarget parsed;
    parsed.object = first < 0 ? target : target.left(first);
    if (parsed.object.isEmpty() || first < 0)
        return std::nullopt;
    const QString rest = target.mid(first + 1);
    const qsizetype second = rest.indexOf(QLatin1Char(':'));
    int32_t index = 0;
    QString surfaceText;
    if (second >= 0 && TextureTargetNumber(rest.left(second), &index)) {
        // "object:index:surface"
        parsed.index = index;
        surfaceText = rest.mid(second + 1);
    } else {
        // "object:channel:surface", the channel name up to the last ":"
        const qsizetype last = rest.lastIndexOf(QLatin1Char(':'));
        if (last < 0)
            return std::nullopt;
        parsed.channel = rest.left(last);
        surfaceText = rest.mid(last + 1);
    }
    if (surfaceText.isEmpty() || !TextureTargetNumber(surfaceText, &parsed.surface))
        return std::nullopt;
    return parsed;
}

} // namespace orvia::views
