#pragma once

// The switches of the orvia program. Switches are matched by substring in
// the upper-cased command line ("-CREATEVO", "-SILENT", ...), so both
// "--headless" and "-HEADLESS" select headless mode.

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
    // Arguments that are not switches (a message file to open).
    const std::vector<std::string>& Files() const { return m_files; }
    // Whether the upper-cased command line holds `key` (upper case, "-SILENT").
    bool HasSwitch(const std::string& key) const;

    static const char* Usage();

private:
    std::string m_upper;
    std::vector<std::string> m_files;
    bool m_headless = false;
    bool m_version = false;
    bool m_help = false;
};

} // namespace orvia
