#include "plugins/html/HtmlExternalCall.h"

#include <QRegularExpression>

namespace orvia::plugins {

namespace {

// "window.external.<Member> = '<text>'" or with double quotes, with an optional ";".
const QRegularExpression& LinkAssignment()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*window\.external\.([A-Za-z][A-Za-z0-9]*)\s*=\s*(['"])(.*)\2\s*;?\s*$)"),
        QRegularExpression::DotMatchesEverythingOption);
    return pattern;
}

// "<Member>=<text>" after the prefix.
const QRegularExpression& MessageAssignment()
{
    static const QRegularExpression pattern(QStringLiteral(R"(^([A-Za-z][A-Za-z0-9]*)=(.*)$)"),
                                            QRegularExpression::DotMatchesEverythingOption);
    return pattern;
}

} // namespace

const QString& ExternalObjectScript()
{
    static const QString script = QStringLiteral(
        "(function () {"
        "  var external = {};"
        "  Object.defineProperty(external, 'Status', {"
        "    set: function (value) { console.log('%1Status=' + String(value)); }"
        "  });"
        "  try { Object.defineProperty(window, 'external', { value: external, configurable: true }); } catch (e) {}"
        "})();")
                                      .arg(QLatin1String(kExternalMessagePrefix));
    return script;
}

bool ParseExternalLink(const QUrl& link, HtmlExternalCall* call)
{
    if (!call || link.scheme().compare(QStringLiteral("javascript"), Qt::CaseInsensitive) != 0)
        return false;
    const QRegularExpressionMatch match = LinkAssignment().match(link.path(QUrl::FullyDecoded));
    if (!match.hasMatch())
        return false;
    call->member = match.captured(1);
    call->value = match.captured(3);
    return true;
}

bool ParseExternalMessage(const QString& message, HtmlExternalCall* call)
{
    const QString prefix = QLatin1String(kExternalMessagePrefix);
    if (!call || !message.startsWith(prefix))
        return false;
    const QRegularExpressionMatch match = MessageAssignment().match(message.mid(prefix.size()));
    if (!match.hasMatch())
        return false;
    call->member = match.captured(1);
    call->value = match.captured(2);
    return true;
}

} // namespace orvia::plugins
