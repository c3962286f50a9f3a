#include "document/message/TemplateDataCommand.h"

namespace orvia {

namespace {

bool Forges(const QString& text)
{
    return text.contains(QLatin1Char('\\')) || text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

} // namespace

std::optional<QString> BuildTemplateDataCommand(const QString& templateName, const QString& file,
                                                const QStringList& values, QString* refused)
{
    const auto refuse = [refused](const QString& what) -> std::optional<QString> {
        if (refused)
            *refused = what + QStringLiteral(" holds a backslash or a line break");
        return std::nullopt;
    };
    if (Forges(templateName))
        return refuse(QStringLiteral("The template name"));
    // The file is a Windows path on the wire: its backslashes are its separators
    // and cannot be told apart, so only line breaks are refused in it.
    if (file.contains(QLatin1Char('\r')) || file.contains(QLatin1Char('\n')))
        return refuse(QStringLiteral("The file name"));
    QString command = QStringLiteral("W\\%1\\%2").arg(templateName, file);
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (Forges(values[i]))
            return refuse(QStringLiteral("Field %1").arg(i + 1));
        command += QLatin1Char('\\') + values[i];
    }
    command += QStringLiteral("\\\\\r\n");
    return command;
}

} // namespace orvia
