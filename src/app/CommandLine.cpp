#include "app/CommandLine.h"

#include <cctype>

namespace orvia {

CommandLine::CommandLine(const std::vector<std::string>& args)
{
    for (const std::string& arg : args) {
        std::string upper = arg;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        m_upper += upper;
        m_upper += ' ';
        if (arg.empty() || arg[0] != '-')
            m_files.push_back(arg);
    }
    m_headless = HasSwitch("-HEADLESS");
    m_version = HasSwitch("-VERSION");
    m_help = HasSwitch("-HELP") || HasSwitch("-H ");
}

bool CommandLine::HasSwitch(const std::string& key) const
{
    return m_upper.find(key) != std::string::npos;
}

const char* CommandLine::Usage()
{
    return "usage: orvia [--headless] [--version] [--help] [message file]\n"
           "  --headless  run without windows until SIGINT or SIGTERM\n"
           "  --version   print the version and exit\n";
}

} // namespace orvia
