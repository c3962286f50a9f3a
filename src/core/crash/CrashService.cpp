#include "core/crash/CrashService.h"

#include "core/crash/CrashHandler.h"
#include "core/crash/CrashReportWriter.h"
#include "core/crash/CrashTriggers.h"
#include "core/crash/MiniDumpStarter.h"
#include "platform/ipc/RuntimeDir.h"
#include "platform/log/Logger.h"
#include "platform/paths/UserFolders.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvia {

namespace {

constexpr const char* kChannel = "CrashService";
constexpr int kAcceptSliceMs = 100;

bool Fail(std::string* why, const std::string& text)
{
    if (why)
        *why = text;
    return false;
}

bool IsNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_'
           || c == '-';
}

bool WriteAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// "name.dmp" -> "name_<suffix>.dmp", for a name that is already taken.
std::string WithSuffix(const std::string& name, const std::string& suffix)
{
    const size_t dot = name.rfind('.');
    return name.substr(0, dot) + "_" + suffix + name.substr(dot);
}

// Creates a new file in the folder (never an existing one, never through a
// symbolic link), mode 0600; tries numbered names when the name is taken.
int CreateReportFile(int folderFd, const std::string& name, pid_t pid, std::string* created)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate =
            attempt == 0 ? name : WithSuffix(name, std::to_string(pid) + (attempt > 1 ? "_" + std::to_string(attempt) : ""));
        const int fd = openat(folderFd, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) {
            *created = candidate;
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

bool TaskExists(uint32_t pid, uint32_t tid)
{
    struct stat st{};
    return stat(("/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid)).c_str(), &st) == 0;
}

std::string DefaultLogPath()
{
    return XdgFolder(ProcessEnvironment(), "XDG_STATE_HOME", ".local/state") + "/Orvia/logs/StdLog.log";
}

} // namespace

struct CrashService::Worker
{
    LocalSocket socket;
    std::thread thread;
    std::atomic<bool> done{false};
};

CrashService::CrashService(CrashServiceOptions options)
    : m_options(std::move(options))
{
    m_server.SetMaxMessageSize(CrashProtocol::kMaxMessageBytes);
}

CrashService::~CrashService()
{
    Stop();
    ReapWorkers(true);
    m_server.Close();
}

bool CrashService::Start(std::string* error)
{
    if (!m_server.Listen(m_options.socketName))
        return Fail(error, m_server.LastError());
    struct stat st{};
    if (stat(m_server.Path().c_str(), &st) == 0) {
        m_socketDevice = st.st_dev;
        m_socketInode = st.st_ino;
    }
    return true;
}

void CrashService::Stop()
{
    m_stop.store(true);
}

bool CrashService::SocketStillOurs() const
{
    struct stat st{};
    return stat(m_server.Path().c_str(), &st) == 0 && st.st_dev == m_socketDevice && st.st_ino == m_socketInode;
}

int CrashService::Run()
{
    using Clock = std::chrono::steady_clock;
    auto lastActivity = Clock::now();
    while (!m_stop.load()) {
        ReapWorkers(false);
        if (!SocketStillOurs()) {
            CLogger::Instance().Log(3, kChannel, "The socket %s was removed or replaced; ending",
                                    m_server.Path().c_str());
            break;
        }
        bool busy = false;
        {
            std::lock_guard lock(m_workersMutex);
            busy = !m_workers.empty();
        }
        if (busy)
            lastActivity = Clock::now();
        else if (Clock::now() - lastActivity > std::chrono::milliseconds(m_options.idleExitMs))
            break;
        auto worker = std::make_shared<Worker>();
        const IpcStatus status = m_server.Accept(worker->socket, kAcceptSliceMs);
        if (status != IpcStatus::Ok)
            continue;
        lastActivity = Clock::now();
        std::lock_guard lock(m_workersMutex);
        if (m_workers.size() >= m_options.maxConnections) {
            CLogger::Instance().Log(7, kChannel, "Refused a connection from pid %d: %zu connections are open",
                                    static_cast<int>(worker->socket.PeerPid()), m_workers.size());
            continue;
        }
        worker->thread = std::thread([this, worker] { Serve(worker); });
        m_workers.push_back(worker);
    }
    ReapWorkers(true);
    return 0;
}

void CrashService::ReapWorkers(bool all)
{
    std::vector<std::shared_ptr<Worker>> finished;
    {
        std::lock_guard lock(m_workersMutex);
        for (auto it = m_workers.begin(); it != m_workers.end();) {
            if (all || (*it)->done.load()) {
                if (all)
                    (*it)->socket.Shutdown();
                finished.push_back(*it);
                it = m_workers.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const auto& worker : finished) {
        if (worker->thread.joinable())
            worker->thread.join();
    }
}

void CrashService::Serve(const std::shared_ptr<Worker>& worker)
{
    Connection connection;
    connection.peerPid = worker->socket.PeerPid();
    std::vector<uint8_t> message;
    for (;;) {
        const IpcStatus status = worker->socket.Receive(message, m_options.connectionIdleMs);
        if (status == IpcStatus::TooLarge) {
            CLogger::Instance().Log(7, kChannel, "Refused a request from pid %d: %s",
                                    static_cast<int>(connection.peerPid), worker->socket.LastError().c_str());
            break;
        }
        if (status != IpcStatus::Ok)
            break;
        const std::vector<uint8_t> reply = Handle(connection, message);
        if (worker->socket.Send(reply) != IpcStatus::Ok)
            break;
    }
    worker->socket.Close();
    worker->done.store(true);
}

std::vector<uint8_t> CrashService::Handle(Connection& connection, const std::vector<uint8_t>& message)
{
    std::string why;
    switch (CrashProtocol::RequestKind(message.data(), message.size(), &why)) {
    case CrashProtocol::kKindSettings: return HandleSettings(connection, message);
    case CrashProtocol::kKindException: return HandleException(connection, message);
    default: return Refuse(0, connection, "malformed request: " + why);
    }
}

std::vector<uint8_t> CrashService::Refuse(uint16_t kind, const Connection& connection, const std::string& why)
{
    CLogger::Instance().Log(7, kChannel, "Refused a request from pid %d: %s", static_cast<int>(connection.peerPid),
                            why.c_str());
    return CrashProtocol::EncodeReply(kind, false, std::string(), why);
}

std::vector<uint8_t> CrashService::HandleSettings(Connection& connection, const std::vector<uint8_t>& message)
{
    CrashSettingsRequest settings;
    std::string why;
    connection.haveSettings = false;
    if (!CrashProtocol::DecodeSettings(message.data(), message.size(), settings, &why))
        return Refuse(CrashProtocol::kKindSettings, connection, "malformed settings request: " + why);
    if (!CheckFlags(settings.flags, &why) || !CheckFolder(settings.folder, &why)
        || !CheckFileName(settings.fileName, &why))
        return Refuse(CrashProtocol::kKindSettings, connection, why);
    connection.settings = settings;
    connection.haveSettings = true;
    return CrashProtocol::EncodeReply(CrashProtocol::kKindSettings, true, settings.folder + "/" + settings.fileName,
                                      std::string());
}

std::vector<uint8_t> CrashService::HandleException(Connection& connection, const std::vector<uint8_t>& message)
{
    auto request = std::make_unique<CrashExceptionRequest>();
    std::string why;
    if (!CrashProtocol::DecodeException(message.data(), message.size(), *request, &why))
        return Refuse(CrashProtocol::kKindException, connection, "malformed exception request: " + why);
    if (static_cast<pid_t>(request->processId) != connection.peerPid)
        return Refuse(CrashProtocol::kKindException, connection,
                      "process " + std::to_string(request->processId) + " is not the caller; a process may only report itself");
    if (!TaskExists(request->processId, request->threadId))
        return Refuse(CrashProtocol::kKindException, connection,
                      "thread " + std::to_string(request->threadId) + " is not a thread of the caller");
    const bool logged = request->options & CrashExceptionRequest::kOptionClientLogged;
    if (!logged)
        CLogger::Instance().Log(15, "Main", "Exception %d triggered in thread %d", static_cast<int>(request->trigger),
                                static_cast<int>(request->threadId));
    const std::string path = WriteReport(connection, *request, &why);
    if (path.empty())
        return Refuse(CrashProtocol::kKindException, connection, "cannot write the report: " + why);
    m_reportsWritten.fetch_add(1);
    if (!logged) {
        CLogger::Instance().Log(15, "Main", "Generated minidump %s", path.c_str());
        if (request->options & CrashExceptionRequest::kOptionExits)
            CLogger::Instance().Log(15, "Main", "Terminating due to exception, trigger = %d",
                                    static_cast<int>(request->trigger));
    }
    return CrashProtocol::EncodeReply(CrashProtocol::kKindException, true, path, std::string());
}

std::string CrashService::DefaultFolder() const
{
    return m_options.defaultFolder.empty() ? CCrashHandler::DefaultDumpFolder() : m_options.defaultFolder;
}

std::string CrashService::WriteReport(const Connection& connection, const CrashExceptionRequest& request,
                                      std::string* why)
{
    std::string folder = connection.settings.folder;
    std::string name = connection.settings.fileName;
    uint32_t flags = connection.settings.flags;
    if (!connection.haveSettings) {
        // No settings taken: a name of our own in the default folder.
        folder = DefaultFolder();
        name = "Orvia_pid" + std::to_string(request.processId) + "_" + std::to_string(m_fallbackCounter.fetch_add(1) + 1)
               + ".dmp";
        flags = 1;
        const size_t slash = folder.rfind('/');
        if (slash != std::string::npos && slash > 0)
            EnsurePrivateFolder(folder.substr(0, slash), false, nullptr);
        if (!EnsurePrivateFolder(folder, false, why))
            return std::string();
    }
    if (!connection.haveSettings || !(request.options & CrashExceptionRequest::kOptionClientLogged))
        CLogger::Instance().Log(15, "Main", "Creating minidump %s", (folder + "/" + name).c_str());
    const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folderFd < 0) {
        Fail(why, folder + ": " + std::strerror(errno));
        return std::string();
    }
    std::string created;
    const int fd = CreateReportFile(folderFd, name, static_cast<pid_t>(request.processId), &created);
    close(folderFd);
    if (fd < 0) {
        Fail(why, folder + "/" + name + ": " + std::strerror(errno));
        return std::string();
    }
    const std::string path = folder + "/" + created;
    const std::string logPath = request.logPathLength > 0 ? std::string(request.logPath) : DefaultLogPath();
    const std::string text = CrashReportWriter(m_options.addr2line).Compose(request, flags, path, logPath);
    const bool ok = WriteAll(fd, text) && fsync(fd) == 0;
    close(fd);
    if (!ok) {
        Fail(why, path + ": " + std::strerror(errno));
        return std::string();
    }
    return path;
}

bool CrashService::CheckFileName(const std::string& name, std::string* why)
{
    static const std::string kExtension = ".dmp";
    if (name.empty() || name.size() > kCrashMaxFileNameBytes)
        return Fail(why, "the report name must have 1 to 255 bytes");
    if (!std::all_of(name.begin(), name.end(), IsNameCharacter))
        return Fail(why, "the report name '" + name + "' may hold only letters, digits, '.', '_' and '-'");
    if (name[0] == '.' || name.find("..") != std::string::npos)
        return Fail(why, "the report name '" + name + "' may not start with '.' or hold '..'");
    if (name.size() <= kExtension.size() || name.compare(name.size() - kExtension.size(), kExtension.size(), kExtension) != 0)
        return Fail(why, "the report name '" + name + "' must end in .dmp");
    return true;
}

bool CrashService::CheckFolder(const std::string& folder, std::string* why)
{
    if (folder.empty() || folder[0] != '/')
        return Fail(why, "the report folder '" + folder + "' is not an absolute path");
    for (size_t start = 1; start <= folder.size();) {
        const size_t end = std::min(folder.find('/', start), folder.size());
        const std::string part = folder.substr(start, end - start);
        if (part == "." || part == "..")
            return Fail(why, "the report folder '" + folder + "' may not hold '.' or '..'");
        start = end + 1;
    }
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return Fail(why, "the report folder '" + folder + "' is not a directory: " + std::strerror(errno));
    struct stat st{};
    const bool statOk = fstat(fd, &st) == 0;
    close(fd);
    if (!statOk || st.st_uid != geteuid())
        return Fail(why, "the report folder '" + folder + "' does not belong to this user");
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return Fail(why, "the report folder '" + folder + "' is writable by other users");
    return true;
}

bool CrashService::CheckFlags(uint32_t flags, std::string* why)
{
    if (flags & ~kKnownDumpFlags) {
        char text[64];
        std::snprintf(text, sizeof text, "unknown dump flags 0x%X", flags & ~kKnownDumpFlags);
        return Fail(why, text);
    }
    return true;
}

namespace {

void PrintUsage()
{
    std::fprintf(stderr, "usage: orvia-crashsvc [--idle-exit-ms=N] [--socket=NAME]\n");
}

bool ParseArguments(int argc, char** argv, CrashServiceOptions& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--idle-exit-ms=", 0) == 0) {
            char* end = nullptr;
            const long value = std::strtol(arg.c_str() + 15, &end, 10);
            if (*end != '\0' || value <= 0 || value > 24L * 3600 * 1000)
                return false;
            options.idleExitMs = static_cast<int>(value);
        } else if (arg.rfind("--socket=", 0) == 0 && IsValidIpcName(arg.substr(9))) {
            options.socketName = arg.substr(9);
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

int RunCrashService(int argc, char** argv)
{
    CrashServiceOptions options;
    if (!ParseArguments(argc, argv, options)) {
        PrintUsage();
        return 2;
    }
    // A peer that goes away mid-reply must not end the service.
    std::signal(SIGPIPE, SIG_IGN);
    CLogger::Instance().SetSourceName("orvia-crashsvc");
    CLogger::Instance().Enable(true);
    CrashService service(options);
    std::string error;
    if (!service.Start(&error)) {
        CLogger::Instance().Log(7, kChannel, "The crash service cannot listen: %s", error.c_str());
        return 1;
    }
    return service.Run();
}

} // namespace orvia
