#include "views/LegacyModeText.h"

#include <QByteArray>

#include <cstdio>

namespace orvia::views {

namespace {

// Messages older than this version keep the node's scale out of their text
// windows.
constexpr float kLegacyVersionLimit = 7.0f;

} // namespace

std::optional<bool> LegacyModeOfVersionText(const QString& text)
{
    const qsizetype at = text.indexOf(QStringLiteral("Version "));
    if (at < 0)
        return std::nullopt;
    // From "Version ": the word, then a number.
    const QByteArray tail = text.mid(at).toLatin1();
    float version = 0.0f;
    if (std::sscanf(tail.constData(), "%*s %f", &version) != 1)
        return std::nullopt;
    return version < kLegacyVersionLimit;
}

} // namespace orvia::views
