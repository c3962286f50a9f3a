#include "ProgramChild.h"

#include "support/LogTail.h"
#include "support/TempDir.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <thread>

namespace orvia::test::program {

namespace {

std::string LogsFolder()
{
    return std::string(std::getenv("XDG_STATE_HOME")) + "/Orvia/logs";
}

} // namespace

Child Start(const std::vector<std::string>& args, const std::vector<std::string>& environment)
{
    const std::string program = orvia::test::buildDir() + "/bin/orvia";
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        for (const std::string& setting : environment)
            putenv(const_cast<char*>(setting.c_str()));
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(fds[1]);
    return {pid, fds[0]};
}

ChildGuard::~ChildGuard()
{
    if (child.pid > 0 && waitpid(child.pid, nullptr, WNOHANG) == 0) {
        kill(child.pid, SIGKILL);
        waitpid(child.pid, nullptr, 0);
    }
    if (child.out >= 0)
        close(child.out);
    child.out = -1;
}

std::string ReadUntil(int fd, const std::string& text, std::chrono::milliseconds limit)
{
    std::string output;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (output.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 5) <= 0)
            continue;
        char buffer[512];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        output.append(buffer, static_cast<size_t>(n));
    }
    return output;
}

int WaitExit(pid_t pid)
{
    int status = 0;
    for (int i = 0; i < 600; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

void WriteSettings(const std::string& preference, const std::string& sections)
{
    std::filesystem::remove_all(LogsFolder());
    std::ofstream reg(std::getenv("ORVIA_REGISTRY"), std::ios::trunc);
    reg << "Windows Registry Editor Version 5.00\r\n\r\n"
        << "[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\Preference]\r\n"
        << "\"ENABLE LOGGING\"=dword:00000001\r\n"
        << preference << "\r\n"
        << sections;
}

std::string TelnetSection(uint16_t port, const std::string& extra)
{
    char text[200];
    std::snprintf(text, sizeof text,
                  "[HKEY_CURRENT_USER\\Software\\Pelmar\\Orvia\\VLemulation]\r\n"
                  "\"SerialPort\"=dword:00000004\r\n\"Telnet Port\"=dword:%08x\r\n",
                  static_cast<unsigned>(port));
    return text + extra;
}

uint16_t FreeLoopbackPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

int ConnectLoopback(uint16_t port)
{
    const int client = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(client);
        return -1;
    }
    return client;
}

std::string Logs()
{
    const std::string logs = LogsFolder();
    std::string all;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(logs, error))
        all += orvia::test::readFile(entry.path().string());
    return all;
}

bool WaitForLog(const std::string& text, std::chrono::milliseconds wait)
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    // Each file followed as it grows: a look reads only what came since.
    std::map<std::string, std::unique_ptr<orvia::test::LogTail>> files;
    bool found = false;
    for (;;) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(LogsFolder(), error)) {
            auto& file = files[entry.path().string()];
            if (!file)
                file = std::make_unique<orvia::test::LogTail>(entry.path().string());
            file->Poll([&](std::string_view line) { found = found || line.find(text) != std::string_view::npos; });
        }
        if (found)
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

LogWatch::LogWatch(std::vector<std::string> texts) : m_texts(std::move(texts)), m_thread([this] { Run(); })
{
}

LogWatch::~LogWatch()
{
    m_stop = true;
    m_thread.join();
}

void LogWatch::Run()
{
    std::map<std::string, std::unique_ptr<orvia::test::LogTail>> files;
    while (!m_stop) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(LogsFolder(), error)) {
            auto& file = files[entry.path().string()];
            if (!file)
                file = std::make_unique<orvia::test::LogTail>(entry.path().string());
            file->Poll([&](std::string_view line) {
                for (const std::string& text : m_texts) {
                    if (line.find(text) != std::string_view::npos) {
                        std::lock_guard<std::mutex> guard(m_seenLock);
                        m_seen.insert(text);
                    }
                }
            });
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool LogWatch::Seen(const std::string& text) const
{
    std::lock_guard<std::mutex> guard(m_seenLock);
    return m_seen.count(text) != 0;
}

bool LogWatch::WaitFor(const std::string& text, std::chrono::milliseconds wait) const
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (!Seen(text)) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

} // namespace orvia::test::program
