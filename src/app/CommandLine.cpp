#include "app/CommandLine.h"

namespace orvia {

CommandLine::CommandLine(const std::vector<std::string>& args)
{
    for (const std::string& arg : args) {
        std::string upper = arg;
        for (char& c : upper) {
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        }
        m_upper += upper;
        m_upper += ' ';
        if (arg.empty() || arg[0] != '-')
            m_files.push_back(arg);
    }
    m_headless = HasSwitch("-HEADLESS");
    m_version = HasSwitch("-VERSION");
    m_help = HasSwitch("-HELP") || HasSwitch("-H ");
}

QString CommandLine::FileName() const
{
    return m_files.empty() ? QString() : QString::fromUtf8(m_files.front().data(), static_cast<qsizetype>(m_files.front().size()));
}

bool CommandLine::HasSwitch(const std::string& key) const
{
    return m_upper.find(key) != std::string::npos;
}

const char* CommandLine::Usage()
{
    return "usage: orvia [--headless] [--version] [--help] [switches] [message file]\n"
           "  --headless     run without windows until SIGINT or SIGTERM\n"
           "  --version      print the version and exit\n"
           "  -REGISTER      register the automation server for this user and exit\n"
           "  -UNREGISTER    remove that registration and exit\n"
           "  -SILENT        no message after registering or unregistering\n"
           "  -FORCESERVER   run automated (hidden, as the automation server)\n";
}

} // namespace orvia
