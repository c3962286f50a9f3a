#include "core/files/FileWatch.h"

#include "platform/log/Logger.h"
#include "platform/messaging/Messaging.h"

#include <QDir>
#include <QFileInfo>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace orvia {

namespace {

constexpr std::size_t kWatchBufferBytes = 4096;
constexpr uint32_t kWatchedEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;

struct FileRegistration
{
    ReceiverRef receiver;
    uint32_t message = 0;
    int32_t id = 0;
};

int32_t ChangeOf(uint32_t mask)
{
    if (mask & IN_CREATE)
        return CFileWatch::kAdded;
    if (mask & IN_DELETE)
        return CFileWatch::kRemoved;
    if (mask & IN_MOVED_FROM)
        return CFileWatch::kRenamedFrom;
    if (mask & IN_MOVED_TO)
        return CFileWatch::kRenamedTo;
    return 0;
}

} // namespace

// What the watch thread shares with its owner; the thread holds it too, so
// a thread that outlives its stop still finds it.
struct CFileWatch::Shared
{
    ~Shared()
    {
        if (inotifyFd >= 0)
            ::close(inotifyFd);
        if (stopFd >= 0)
            ::close(stopFd);
    }

    QString folder;
    int inotifyFd = -1;
    int stopFd = -1;
    // Guards the registrations, which the thread reads while new ones come.
    std::mutex tableLock;
    std::map<QString, std::vector<FileRegistration>> table;
    std::mutex endLock;
    std::condition_variable ended;
    bool finished = false;
    std::thread thread;

    void Post(const QString& upperName, int32_t change)
    {
        std::vector<FileRegistration> receivers;
        {
            std::lock_guard lock(tableLock);
            const auto found = table.find(upperName);
            if (found == table.end())
                return;
            receivers = found->second;
        }
        for (const FileRegistration& registration : receivers)
            PostMessage(registration.receiver, registration.message, static_cast<uintptr_t>(registration.id), change);
    }

    void ReportMissing()
    {
        std::map<QString, std::vector<FileRegistration>> copy;
        {
            std::lock_guard lock(tableLock);
            copy = table;
        }
        for (const auto& [name, receivers] : copy) {
            if (QFileInfo::exists(folder + QLatin1Char('/') + name) || ExistsIgnoringCase(name))
                continue;
            for (const FileRegistration& registration : receivers)
                PostMessage(registration.receiver, registration.message, static_cast<uintptr_t>(registration.id),
                            kRemoved);
        }
    }

    // Names are kept upper-cased; the folder's own spelling may differ.
    bool ExistsIgnoringCase(const QString& upperName) const
    {
        for (const QString& entry : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            if (entry.toUpper() == upperName)
                return true;
        }
        return false;
    }

    void Run()
    {
        ReportMissing();
        std::array<pollfd, 2> fds{{{stopFd, POLLIN, 0}, {inotifyFd, POLLIN, 0}}};
        alignas(inotify_event) std::array<char, kWatchBufferBytes> buffer{};
        while (true) {
            const nfds_t count = inotifyFd >= 0 ? 2 : 1;
            if (::poll(fds.data(), count, -1) < 0) {
                if (errno == EINTR)
                    continue;
                break;
            }
            if (fds[0].revents != 0)
                break;
            if (count < 2 || (fds[1].revents & POLLIN) == 0)
                continue;
            const ssize_t got = ::read(inotifyFd, buffer.data(), buffer.size());
            if (got <= 0)
                continue;
            for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                const int32_t change = ChangeOf(event->mask);
                if (change != 0 && event->len > 0 && (event->mask & IN_ISDIR) == 0)
                    Post(QString::fromLocal8Bit(event->name).toUpper(), change);
            }
        }
        std::lock_guard lock(endLock);
        finished = true;
        ended.notify_all();
    }
};

CFileWatch::CFileWatch(const QString& folder) : m_folder(folder), m_shared(std::make_shared<Shared>())
{
    m_shared->folder = folder;
    m_shared->stopFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_shared->inotifyFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_shared->inotifyFd >= 0
        && ::inotify_add_watch(m_shared->inotifyFd, folder.toLocal8Bit().constData(), kWatchedEvents | IN_ONLYDIR) < 0) {
        CLogger::Instance().Log(7, "Main", "Cannot watch the folder %s", folder.toUtf8().constData());
        ::close(m_shared->inotifyFd);
        m_shared->inotifyFd = -1;
    }
}

CFileWatch::~CFileWatch()
{
    Stop();
}

bool CFileWatch::AddFile(const QString& upperName, const ReceiverRef& receiver, uint32_t message, int32_t id)
{
    std::lock_guard lock(m_shared->tableLock);
    auto [entry, added] = m_shared->table.try_emplace(upperName);
    entry->second.push_back(FileRegistration{receiver, message, id});
    return added;
}

int CFileWatch::RemoveFile(const QString& upperName)
{
    std::lock_guard lock(m_shared->tableLock);
    m_shared->table.erase(upperName);
    return static_cast<int>(m_shared->table.size());
}

bool CFileWatch::IsWatching() const
{
    return m_shared->inotifyFd >= 0;
}

void CFileWatch::Start()
{
    if (m_started || m_shared->stopFd < 0)
        return;
    m_started = true;
    m_shared->thread = std::thread([shared = m_shared] { shared->Run(); });
}

bool CFileWatch::Stop()
{
    if (!m_started)
        return true;
    m_started = false;
    const uint64_t one = 1;
    if (::write(m_shared->stopFd, &one, sizeof one) != static_cast<ssize_t>(sizeof one))
        CLogger::Instance().Log(7, "Main", "Cannot stop the watch of %s", m_folder.toUtf8().constData());
    std::unique_lock lock(m_shared->endLock);
    const bool ended = m_shared->ended.wait_for(lock, std::chrono::milliseconds(kStopTimeoutMs),
                                                [this] { return m_shared->finished; });
    lock.unlock();
    if (ended) {
        m_shared->thread.join();
        return true;
    }
    // Left to end by itself: it holds its own share of the state.
    CLogger::Instance().Log(7, "Main", "The watch of %s did not end in %u ms", m_folder.toUtf8().constData(),
                            kStopTimeoutMs);
    m_shared->thread.detach();
    return false;
}

} // namespace orvia
