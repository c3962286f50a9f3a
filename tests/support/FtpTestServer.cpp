#include "support/FtpTestServer.h"

#include "platform/ipc/Process.h"

#include <arpa/inet.h>
#include <chrono>
#include <filesystem>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace orvia::test {

namespace {

constexpr int kFtpServerStarts = 3;
constexpr auto kFtpServerStartTime = std::chrono::seconds(15);
constexpr auto kFtpServerPoll = std::chrono::milliseconds(50);

bool FtpServerAnswers(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

std::string FtpServerScript()
{
    return std::filesystem::weakly_canonical(testDataDir() + "/../../scripts/ftp-test-server").string();
}

} // namespace

FtpTestServer::FtpTestServer()
{
    for (int attempt = 0; attempt < kFtpServerStarts && !Start(); ++attempt)
        Stop();
}

FtpTestServer::~FtpTestServer()
{
    Stop();
}

bool FtpTestServer::Start()
{
    const std::string portFile = m_work.file("port");
    std::filesystem::remove(portFile);
    SpawnOptions quiet;
    quiet.silenceStdio = true;
    m_pid = SpawnProcess(FtpServerScript(), {m_root.path(), portFile, kUser, kPassword}, quiet, &m_error);
    if (m_pid < 0)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + kFtpServerStartTime;
    int port = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        int exitCode = 0;
        if (WaitProcess(m_pid, 0, &exitCode) == IpcStatus::Ok) {
            m_pid = -1;
            m_error = "the FTP test server ended with " + std::to_string(exitCode);
            return false;
        }
        if (port == 0) {
            const std::string text = readFile(portFile);
            if (!text.empty())
                port = std::atoi(text.c_str());
        }
        if (port > 0 && FtpServerAnswers(port)) {
            m_port = port;
            return true;
        }
        std::this_thread::sleep_for(kFtpServerPoll);
    }
    m_error = "the FTP test server did not answer";
    return false;
}

void FtpTestServer::Stop()
{
    if (m_pid > 0)
        TerminateProcess(m_pid);
    m_pid = -1;
    m_port = 0;
}

void FtpTestServer::MakeFolder(const std::string& relative) const
{
    std::filesystem::create_directories(PathOf(relative));
}

void FtpTestServer::MakeFile(const std::string& relative, const std::string& bytes) const
{
    const std::filesystem::path path = PathOf(relative);
    std::filesystem::create_directories(path.parent_path());
    writeFile(path.string(), bytes);
}

} // namespace orvia::test
