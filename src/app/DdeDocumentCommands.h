#pragma once

// CDdeDocumentCommands: the application's document commands of the shell's
// DDE grammar, handed on by a wide rich-edit field when an automation client
// asks the focused field to execute one. One command, no white space:
// "[open(\"file\")]", "[print(\"file\")]" or
// "[printto(\"file\",\"printer\",\"driver\",\"port\")]". A command that does not
// parse is not handled (false) and nothing is opened.
//
// Open opens the file by name as File Open does. The print forms parse and
// open the file; the message printer is not built, so they answer false
// after the open, logged.

#include "ui/ports/DdeCommands.h"

#include <QString>
#include <QStringList>

#include <functional>

class CDdeDocumentCommands final : public orvia::ui::IDdeCommands
{
public:
    enum class Verb { None, Open, Print, PrintTo };
    struct Parsed
    {
        Verb verb = Verb::None;
        QStringList fields; // the file, then printer, driver and port for PrintTo
    };

    // `open` opens a file by name; true when it opened.
    explicit CDdeDocumentCommands(std::function<bool(const QString&)> open);

    // The command's verb and fields; Verb::None when it does not parse.
    static Parsed Parse(const QString& command);

    bool OnDDECommandW(const QString& command) override;

private:
    std::function<bool(const QString&)> m_open;
};
