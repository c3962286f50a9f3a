// Fuzz target: the shell's DDE document commands as an automation client
// hands them to the focused wide rich-edit field (CDdeDocumentCommands::Parse
// and OnDDECommandW, src/app/DdeDocumentCommands.h), with an open that only
// records the name it is asked for.
//
// Input: the command as UTF-16LE text (an odd last byte is dropped).
//
// Checked besides crashes:
// - a command parses only with one of its three prefixes, into 1 field for
//   open and print and 4 for print to, none holding a quote;
// - the fields are the command's own text: each stands in the command at
//   or after the end of the field before it;
// - OnDDECommandW opens exactly the first field of a parsed command and
//   nothing for one that does not parse, and answers true only for open
//   when the open succeeded.

#include "FuzzSupport.h"

#include "app/DdeDocumentCommands.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>
#include <vector>

using orvia::fuzz::Fail;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<char16_t> units(size / 2);
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    const QString command = QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size()));

    using Verb = CDdeDocumentCommands::Verb;
    const CDdeDocumentCommands::Parsed parsed = CDdeDocumentCommands::Parse(command);
    const char* prefix = parsed.verb == Verb::Open    ? "[open(\""
                         : parsed.verb == Verb::Print ? "[print(\""
                                                      : "[printto(\"";
    if (parsed.verb == Verb::None) {
        if (!parsed.fields.isEmpty())
            Fail("a command that does not parse has %lld fields", static_cast<long long>(parsed.fields.size()));
    } else {
        if (!command.startsWith(QLatin1String(prefix)))
            Fail("a command parsed without its verb's prefix");
        const qsizetype expected = parsed.verb == Verb::PrintTo ? 4 : 1;
        if (parsed.fields.size() != expected)
            Fail("a parsed command has %lld fields instead of %lld", static_cast<long long>(parsed.fields.size()),
                 static_cast<long long>(expected));
        qsizetype at = static_cast<qsizetype>(std::char_traits<char>::length(prefix));
        for (const QString& field : parsed.fields) {
            if (field.contains(QLatin1Char('"')))
                Fail("a field holds a quote");
            if (command.mid(at, field.size()) != field)
                Fail("a field is not the command's own text where it stands");
            at += field.size();
            at += 3; // the quote, comma, quote before the next field
        }
    }

    for (const bool opens : {false, true}) {
        QStringList opened;
        CDdeDocumentCommands commands([&](const QString& name) {
            opened << name;
            return opens;
        });
        const bool handled = commands.OnDDECommandW(command);
        if (parsed.verb == Verb::None) {
            if (handled || !opened.isEmpty())
                Fail("a command that does not parse opened a file or was handled");
            continue;
        }
        if (opened.size() != 1 || opened.first() != parsed.fields.first())
            Fail("a parsed command did not open exactly its first field");
        if (handled != (opens && parsed.verb == Verb::Open))
            Fail("the command answered %d (open succeeded: %d, verb %d)", handled, opens,
                 static_cast<int>(parsed.verb));
    }
    return 0;
}
