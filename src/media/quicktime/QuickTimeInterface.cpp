#include "media/quicktime/QuickTimeInterface.h"

#include "platform/log/Logger.h"
#include "platform/registry/RegistryStore.h"

#include <malloc.h>
#include <pthread.h>

#include <vector>

namespace orvia::qt {

namespace {

const QString kQuickTimeKeyName = QStringLiteral("QuickTime");
const QString kThresholdValueName = QStringLiteral("Threshold");
constexpr uint32_t kMovieAccessTimeoutMs = 5000;
constexpr uint32_t kMovieAccessWaitForeverMs = kRwLockInfinite;
constexpr OSType kQuickTimeVersionSelector = 0x7174696D; // 'qtim'
constexpr OSErr kQuickTimeExceptionError = -2418;

} // namespace

CQuickTimeInterface::CQuickTimeInterface(IQuickTimeLayer& layer, std::function<void(const QString&)> status)
    : IQuickTimeAtomic(layer), m_status(std::move(status))
{
}

CQuickTimeInterface::~CQuickTimeInterface()
{
    {
        std::lock_guard lock(m_threadLock);
        if (m_reinitThread.joinable())
            m_reinitThread.join();
    }
    TerminateInterface(0);
}

void CQuickTimeInterface::Status(const QString& text, uint32_t flags) const
{
    if ((flags & kQuiet) == 0 && m_status)
        m_status(text);
}

void CQuickTimeInterface::WaitUntilReady()
{
    m_ready.Wait([](bool ready) { return ready; });
}

void CQuickTimeInterface::SetReady(bool ready)
{
    m_ready.Set(ready);
}

bool CQuickTimeInterface::IsInitialized() const
{
    std::lock_guard lock(m_stateLock);
    return m_initialized;
}

void CQuickTimeInterface::InitializeInterface(uint32_t flags)
{
    if ((flags & kNoWait) == 0)
        WaitUntilReady();
    if (IsInitialized())
        return;
    Status(QStringLiteral("Initializing QuickTime..."), flags);
    OSErr error = InitializeQTML(0);
    bool initialized = false;
    if (error == kGuardedCallFailed) {
        Status(QStringLiteral("QuickTime initialization failed due to exception"), flags);
        CLogger::Instance().Log(15, "Main", "CQuickTimeInterface::InitializeInterface threw an exception on InitializeQTML");
        error = kQuickTimeExceptionError;
    } else if (error == noErr) {
        error = EnterMovies();
        initialized = error == noErr;
        int32_t version = 0;
        if (initialized && Gestalt(kQuickTimeVersionSelector, &version) == noErr)
            Status(QString::asprintf("QuickTime version 0x%x installed", static_cast<unsigned>(version)), flags);
    }
    if (!initialized) {
        Status(QString::asprintf("QuickTime initialization failed, error = 0x%x",
                                 static_cast<unsigned>(static_cast<int32_t>(error))),
               flags & ~kQuiet);
        return;
    }
    int32_t count = 0;
    {
        std::lock_guard lock(m_stateLock);
        m_initialized = true;
        count = ++m_initCount;
    }
    CLogger::Instance().Log(1, "QuickTime", "CQuickTimeInterface::InitializeInterface succeeded (%d inits have occurred)",
                            count);
    if ((flags & kLowFragmentation) != 0) {
        // The arenas give their free tops back at once from now on.
        const int trimmed = malloc_trim(0);
        CLogger::Instance().Log(1, "QuickTime", "%d of %d QuickTime heaps are now Low Fragmentation; %d terminate on corruption",
                                trimmed, 1, 0);
    }
}

void CQuickTimeInterface::TerminateInterface(uint32_t /*flags*/)
{
    if (!IsInitialized())
        return;
    ExitMovies();
    if (TerminateQTML() == kGuardedCallFailed)
        CLogger::Instance().Log(15, "Main", "CQuickTime::TerminateInterface threw an exception on TerminateQTML");
    std::lock_guard lock(m_stateLock);
    m_initialized = false;
}

void CQuickTimeInterface::LoadHeapThreshold()
{
    CRegistryStore& registry = orvia::ServiceOrDefault<CRegistryStore>();
    if (!registry.KeyExists(kQuickTimeKeyName)) {
        registry.CreateKey(kQuickTimeKeyName);
        registry.SetDword(kQuickTimeKeyName, kThresholdValueName, GetHeapThreshold());
        return;
    }
    const auto value = registry.GetValue(kQuickTimeKeyName, kThresholdValueName);
    if (value && value->type == CRegistryStore::ValueType::Dword) {
        std::lock_guard lock(m_stateLock);
        m_threshold = static_cast<uint32_t>(value->number);
    }
}

uint32_t CQuickTimeInterface::GetHeapThreshold() const
{
    std::lock_guard lock(m_stateLock);
    return m_threshold;
}

bool CQuickTimeInterface::GetFragmentationInfo(uint64_t* committed, uint64_t* uncommitted)
{
    const struct mallinfo2 info = mallinfo2();
    *committed = info.uordblks + info.hblkhd;
    *uncommitted = info.fordblks;
    return true;
}

bool CQuickTimeInterface::IsHeapOverThreshold()
{
    LoadHeapThreshold();
    uint64_t committed = 0;
    uint64_t uncommitted = 0;
    if (!GetFragmentationInfo(&committed, &uncommitted))
        return true;
    return committed + uncommitted >= GetHeapThreshold();
}

bool CQuickTimeInterface::ReleaseHeapMemory(uint32_t flags)
{
    if ((flags & kOnlyOverThreshold) != 0 && !IsHeapOverThreshold())
        return false;
    CLogger::Instance().Log(3, "QuickTime", "ReleaseHeapMemory terminating Quicktime Interface");
    Lock(0);
    TerminateInterface(flags | kNoWait);
    malloc_trim(0);
    CLogger::Instance().Log(3, "QuickTime", "ReleaseHeapMemory initializing Quicktime Interface");
    InitializeInterface(flags | kNoWait);
    Unlock();
    return true;
}

void CQuickTimeInterface::Reinitialize(uint32_t flags)
{
    if ((flags & kNoWait) != 0) {
        ReleaseHeapMemory(flags);
        SetReady(true);
        return;
    }
    std::lock_guard lock(m_threadLock);
    if (m_reinitThread.joinable())
        m_reinitThread.join();
    SetReady(false);
    m_reinitThread = std::thread([this, flags] {
        pthread_setname_np(pthread_self(), "qt-reinit");
        // Time-critical where the system lets the program ask for it.
        sched_param param{};
        param.sched_priority = sched_get_priority_max(SCHED_FIFO);
        pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
        ReleaseHeapMemory(flags | kNoWait);
        SetReady(true);
    });
}

void CQuickTimeInterface::RegisterMovie(IQuickTimeMovie* movie)
{
    std::lock_guard lock(m_registryLock);
    if (m_movies.emplace(movie, m_openMovies).second)
        ++m_openMovies;
}

void CQuickTimeInterface::UnregisterMovie(IQuickTimeMovie* movie)
{
    bool last = false;
    {
        std::lock_guard lock(m_registryLock);
        if (m_movies.erase(movie) == 0)
            return;
        movie->Close();
        last = --m_openMovies == 0;
    }
    if (last && IsReinitializationEnabled())
        Reinitialize(kQuiet | kOnlyOverThreshold);
}

bool CQuickTimeInterface::SetHeapThreshold(uint32_t bytes)
{
    CRegistryStore& registry = orvia::ServiceOrDefault<CRegistryStore>();
    if (!registry.KeyExists(kQuickTimeKeyName) && !registry.CreateKey(kQuickTimeKeyName))
        return false;
    if (!registry.SetDword(kQuickTimeKeyName, kThresholdValueName, bytes))
        return false;
    std::lock_guard lock(m_stateLock);
    m_threshold = bytes;
    return true;
}

bool CQuickTimeInterface::BeginFrameRead()
{
    if (!m_movieAccess.ReadLock(kMovieAccessTimeoutMs))
        return false;
    if (m_reloading) {
        m_movieAccess.ReadUnlock(kMovieAccessTimeoutMs);
        return false;
    }
    return true;
}

void CQuickTimeInterface::EndFrameRead()
{
    m_movieAccess.ReadUnlock(kMovieAccessTimeoutMs);
}

bool CQuickTimeInterface::ReloadMovies()
{
    if (!IsReinitializationEnabled())
        return false;
    std::lock_guard registry(m_registryLock);
    // Frame readers from now on see the flag instead of waiting.
    if (m_movieAccess.WriteLock(kMovieAccessTimeoutMs)) {
        m_reloading = true;
        m_movieAccess.WriteUnlock(kMovieAccessTimeoutMs);
    } else {
        m_reloading = true;
    }
    if (!m_movies.empty())
        CLogger::Instance().Log(3, "QuickTime", "%d movies need to be reloaded after re-initialization",
                                static_cast<int>(m_movies.size()));
    std::vector<IQuickTimeMovie*> movies;
    for (const auto& [movie, order] : m_movies)
        movies.push_back(movie);
    for (IQuickTimeMovie* movie : movies)
        movie->Close();
    ReleaseHeapMemory(kQuiet);
    bool ok = true;
    for (IQuickTimeMovie* movie : movies)
        ok = movie->Reopen() && ok;
    m_movieAccess.WriteLock(kMovieAccessWaitForeverMs);
    m_reloading = false;
    m_movieAccess.WriteUnlock(kMovieAccessWaitForeverMs);
    return ok;
}

void CQuickTimeInterface::EnableReinitialization(bool enable)
{
    std::lock_guard lock(m_stateLock);
    // Only ever from allowed to not allowed.
    m_reinitAllowed = m_reinitAllowed && enable;
}

bool CQuickTimeInterface::IsReinitializationEnabled() const
{
    std::lock_guard lock(m_stateLock);
    return m_reinitAllowed;
}

} // namespace orvia::qt
