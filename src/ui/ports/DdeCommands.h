#pragma once

// IDdeCommands: the application's document commands of the shell's DDE
// grammar ("[open(\"file\")]", "[print(\"file\")]", "[printto(...)]"), which a
// wide rich-edit field hands on when an automation client of this user asks
// the focused field to execute one. The application installs it at start-up.

#include <QString>

namespace orvia::ui {

class IDdeCommands
{
public:
    virtual ~IDdeCommands() = default;
    // False when the command is not of the grammar or nothing was done.
    virtual bool OnDDECommandW(const QString& command) = 0;
};

} // namespace orvia::ui
