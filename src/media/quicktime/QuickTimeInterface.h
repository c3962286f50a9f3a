#pragma once

// CQuickTimeInterface: the process's one door to QuickTime (the application
// makes it and installs it as a service). Every call runs under the
// interface's critical section (IQuickTimeAtomic); the object also owns
// QuickTime's life: it initialises it once and counts the initialisations,
// measures the heap memory QuickTime holds (the C library's arenas:
// mallinfo2), and when the last open movie closes while that memory is at
// or over the threshold (the setting "QuickTime\Threshold", 128 MiB) it
// terminates QuickTime, gives the free memory back (malloc_trim) and
// initialises it again on a thread of its own; an initialisation meanwhile
// waits for it. A movie whose codec forbids restarts (Apple ProRes) turns
// re-initialisation off for the run.

#include "core/lock/ReadWriteLockEx.h"
#include "media/quicktime/QuickTimeAtomic.h"
#include "platform/threads/WatchedValue.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace orvia::qt {

// A movie the interface can close and open again around a restart.
class IQuickTimeMovie
{
public:
    virtual ~IQuickTimeMovie() = default;
    virtual void Close() = 0;
    virtual bool Reopen() = 0;
};

class CQuickTimeInterface : public IQuickTimeAtomic
{
public:
    // Flags of the life-cycle calls.
    static constexpr uint32_t kQuiet = 0x1;
    static constexpr uint32_t kNoWait = 0x2;
    static constexpr uint32_t kLowFragmentation = 0x4;
    static constexpr uint32_t kOnlyOverThreshold = 0x8;
    static constexpr uint32_t kDefaultThreshold = 134217728; // 128 MiB

    // `status` shows the start-up status lines (may be empty).
    CQuickTimeInterface(IQuickTimeLayer& layer, std::function<void(const QString&)> status = {});
    ~CQuickTimeInterface() override;

    void InitializeInterface(uint32_t flags);
    void TerminateInterface(uint32_t flags);
    bool IsInitialized() const;
    // Reads "Threshold" (a missing key is made with the current threshold).
    void LoadHeapThreshold();
    uint32_t GetHeapThreshold() const;
    // Writes "Threshold" and takes it; false (nothing changed) when the
    // setting cannot be written.
    bool SetHeapThreshold(uint32_t bytes);
    // Committed (in use) and uncommitted (free but held) heap bytes.
    bool GetFragmentationInfo(uint64_t* committed, uint64_t* uncommitted);
    bool IsHeapOverThreshold();
    bool ReleaseHeapMemory(uint32_t flags);
    void Reinitialize(uint32_t flags);
    void RegisterMovie(IQuickTimeMovie* movie);
    void UnregisterMovie(IQuickTimeMovie* movie);
    bool ReloadMovies();
    void EnableReinitialization(bool enable);
    bool IsReinitializationEnabled() const;
    // A movie handing out frame data: true when it may now (the movie
    // access lock is then held for reading until EndFrameRead); false while
    // all movies are reloaded, or when the lock is not had in 5000 ms.
    bool BeginFrameRead();
    void EndFrameRead();

private:
    void Status(const QString& text, uint32_t flags) const;
    void WaitUntilReady();
    void SetReady(bool ready);

    std::function<void(const QString&)> m_status;
    mutable std::mutex m_stateLock; // the flags, the count and the threshold below
    bool m_initialized = false;
    int32_t m_initCount = 0;
    uint32_t m_threshold = kDefaultThreshold;
    bool m_reinitAllowed = true;
    WatchedValue<bool> m_ready{true}; // the ready event
    std::mutex m_registryLock; // the open movies
    std::map<IQuickTimeMovie*, int32_t> m_movies;
    int32_t m_openMovies = 0;
    CReadWriteLockEx m_movieAccess; // the frame readers against a reload
    std::atomic<bool> m_reloading{false};
    std::mutex m_threadLock; // the re-initialisation thread
    std::thread m_reinitThread;
};

} // namespace orvia::qt
