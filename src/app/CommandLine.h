#pragma once

// The command line of the orvia program. Switches are found by substring
// search in the upper-cased line ("-CREATEVO", "-SILENT", ...), so a switch
// may stand anywhere and a longer word that contains it matches too; both
// "--headless" and "-HEADLESS" select headless mode.
//
// Every argument that does not begin with '-' is a file to open, kept as the
// bytes it was given (UTF-8 on this system, whatever characters it holds);
// '/' begins a path here, never a switch.

#include <QString>

#include <string>
#include <vector>

namespace orvia {

class CommandLine
{
public:
    explicit CommandLine(const std::vector<std::string>& args);

    bool Headless() const { return m_headless; }
    bool ShowVersion() const { return m_version; }
    bool ShowHelp() const { return m_help; }
    // "-REGISTER" and "-UNREGISTER" ("-UNREGISTER" does not contain "-REGISTER").
    bool Register() const { return HasSwitch("-REGISTER"); }
    bool Unregister() const { return HasSwitch("-UNREGISTER"); }
    bool Silent() const { return HasSwitch("-SILENT"); }
    bool ForceServer() const { return HasSwitch("-FORCESERVER"); }
    // The editing-system mode: runs as the graphics plug-in of an editing system.
    bool EditingSystemMode() const { return HasSwitch("-VARORIZIR"); }
    // Started by the automation bus (the embedding and automation flags).
    bool StartedByAutomation() const { return HasSwitch("-EMBEDDING") || HasSwitch("-AUTOMATION"); }
    // Arguments that are not switches (a message file to open).
    const std::vector<std::string>& Files() const { return m_files; }
    // The first of them as text (decoded from UTF-8); empty when there is none.
    QString FileName() const;
    // Whether the upper-cased command line holds `key` (upper case, "-SILENT").
    bool HasSwitch(const std::string& key) const;
    // The upper-cased command line, arguments separated by spaces.
    const std::string& UpperCased() const { return m_upper; }

    static const char* Usage();

private:
    std::string m_upper;
    std::vector<std::string> m_files;
    bool m_headless = false;
    bool m_version = false;
    bool m_help = false;
};

} // namespace orvia
