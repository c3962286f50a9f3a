#include "CrashTestSupport.h"

#include "platform/log/Logger.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvia::test {

std::string CrashServiceProgram()
{
    return buildDir() + "/bin/orvia-crashsvc";
}

ChildEnd RunInChild(const std::function<void()>& body, int boundMs, const std::function<void()>& poll)
{
    ChildEnd end;
    const pid_t pid = fork();
    if (pid < 0)
        return end;
    if (pid == 0) {
        try {
            body();
        } catch (...) {
            _exit(98);
        }
        _exit(99);
    }
    int status = 0;
    for (int waited = 0;; waited += 5) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (done < 0 && errno != EINTR)
            return end;
        if (waited >= boundMs) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return end;
        }
        if (poll)
            poll();
        usleep(5000);
    }
    end.finished = true;
    end.exited = WIFEXITED(status);
    end.exitCode = end.exited ? WEXITSTATUS(status) : -1;
    end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return end;
}

EnvOverride::EnvOverride(const char* name, const std::string& value)
    : m_name(name)
{
    if (const char* previous = std::getenv(name)) {
        m_had = true;
        m_previous = previous;
    }
    setenv(name, value.c_str(), 1);
}

EnvOverride::~EnvOverride()
{
    if (m_had)
        setenv(m_name.c_str(), m_previous.c_str(), 1);
    else
        unsetenv(m_name.c_str());
}

CrashLogCapture::CrashLogCapture()
{
    static int s_count = 0;
    m_folder = testRoot() + "/crashlog-" + std::to_string(getpid()) + "-" + std::to_string(++s_count);
    std::filesystem::create_directories(m_folder + "/logs");
    CLogger::ResetForTesting();
    CLogger::SetProgramFolder(m_folder);
    writeFile(m_folder + "/ClientConfig.icf", "[StdLog]\nFolder=" + m_folder + "/logs\n");
    CLogger::Instance().Enable(true);
}

CrashLogCapture::~CrashLogCapture()
{
    CLogger::Instance().Enable(false);
    CLogger::ResetForTesting();
}

std::vector<CrashLogCapture::Line> CrashLogCapture::Lines()
{
    // Records of level 7 and up reach the file at once; no flush is needed
    // (and shutting the library down would drop the lines of other threads).
    std::vector<Line> lines;
    std::istringstream in(readFile(m_folder + "/logs/StdLog.log"));
    std::string record;
    while (std::getline(in, record)) {
        // time, level, channel, source, text
        std::vector<std::string> fields;
        std::istringstream parts(record);
        for (std::string field; std::getline(parts, field, '\t');)
            fields.push_back(field);
        if (fields.size() < 5)
            continue;
        Line line;
        line.level = std::atoi(fields[1].c_str());
        line.channel = fields[2];
        const size_t colon = fields[4].find(": ");
        line.text = colon == std::string::npos ? fields[4] : fields[4].substr(colon + 2);
        lines.push_back(line);
    }
    return lines;
}

bool CrashLogCapture::Contains(int level, const std::string& channel, const std::string& text, int boundMs)
{
    for (int waited = 0;; waited += 10) {
        const auto lines = Lines();
        if (std::any_of(lines.begin(), lines.end(), [&](const Line& l) {
                return l.level == level && l.channel == channel && l.text.find(text) != std::string::npos;
            }))
            return true;
        if (waited >= boundMs)
            return false;
        usleep(10000);
    }
}

std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return names;
    while (const dirent* entry = readdir(dir)) {
        struct stat st{};
        if (stat((folder + "/" + entry->d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
            names.push_back(entry->d_name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace orvia::test
