// CDdeDocumentCommands: the shell's DDE document commands.

#include "app/DdeDocumentCommands.h"

#include "platform/log/Logger.h"

namespace {

const QChar kDdeQuote = QLatin1Char('"');
// Between two fields of print to: quote, comma, quote.
const char* const kDdeFieldSeparator = "\",\"";

// The text up to the next quote from `at`, which moves past it; false
// without one.
bool DdeQuoted(const QString& command, qsizetype* at, QString* field)
{
    const qsizetype end = command.indexOf(kDdeQuote, *at);
    if (end < 0)
        return false;
    *field = command.mid(*at, end - *at);
    *at = end;
    return true;
}

} // namespace

CDdeDocumentCommands::CDdeDocumentCommands(std::function<bool(const QString&)> open) : m_open(std::move(open)) {}

CDdeDocumentCommands::Parsed CDdeDocumentCommands::Parse(const QString& command)
{
    struct Form
    {
        const char* prefix;
        Verb verb;
        int fields;
    };
    static const Form kForms[] = {{"[open(\"", Verb::Open, 1},
                                  {"[print(\"", Verb::Print, 1},
                                  {"[printto(\"", Verb::PrintTo, 4}};
    for (const Form& form : kForms) {
        const QString prefix = QString::fromLatin1(form.prefix);
        if (!command.startsWith(prefix))
            continue;
        Parsed parsed;
        qsizetype at = prefix.size();
        QString field;
        if (!DdeQuoted(command, &at, &field))
            return {};
        parsed.fields << field;
        for (int i = 1; i < form.fields; ++i) {
            if (command.mid(at, 3) != QString::fromLatin1(kDdeFieldSeparator))
                return {};
            at += 3;
            if (!DdeQuoted(command, &at, &field))
                return {};
            parsed.fields << field;
        }
        // The closing ")]" is not checked.
        parsed.verb = form.verb;
        return parsed;
    }
    return {};
}

bool CDdeDocumentCommands::OnDDECommandW(const QString& command)
{
    const Parsed parsed = Parse(command);
    if (parsed.verb == Verb::None || parsed.fields.isEmpty() || !m_open)
        return false;
    const bool opened = m_open(parsed.fields.first());
    if (parsed.verb != Verb::Open) {
        CLogger::Instance().Log(7, "Main", "DDE print of %s: the message printer is not built",
                                parsed.fields.first().toUtf8().constData());
        return false;
    }
    return opened;
}
