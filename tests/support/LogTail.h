#pragma once

// LogTail: follows a log file of the log library while it is written, across
// its rotations. The file being read stays open, so what was written before a
// rotation is still read from it after it was renamed (or deleted, with no
// old files kept); then the new file at the same path is read from its start.
// A line whose end has not reached the disk yet waits for the next poll.
//
// Reading the files once at the end finds only what rotation kept; a run
// that logs more than that (a soak) must be followed as it goes. Polled
// often enough that the log rotates at most once between two polls.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <string_view>

namespace orvia::test {

class LogTail
{
public:
    using LineSink = std::function<void(std::string_view line)>;

    explicit LogTail(std::string path) : m_path(std::move(path)) {}
    ~LogTail() { CloseFile(); }
    LogTail(const LogTail&) = delete;
    LogTail& operator=(const LogTail&) = delete;

    // Hands `sink` every whole line written since the last poll.
    void Poll(const LineSink& sink)
    {
        if (m_fd < 0 && !OpenFile())
            return;
        ReadToEnd(sink);
        if (!PathHoldsAnotherFile())
            return;
        // Rotated: the old file is closed and whole; its last lines first.
        ReadToEnd(sink);
        CloseFile();
        ++m_rotations;
        if (OpenFile())
            ReadToEnd(sink);
    }

    // Rotations seen so far.
    int Rotations() const { return m_rotations; }

private:
    bool OpenFile()
    {
        m_fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
        m_pending.clear();
        return m_fd >= 0;
    }
    void CloseFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    bool PathHoldsAnotherFile() const
    {
        struct stat atPath {};
        struct stat held {};
        // No file at the path: the new one is not created yet.
        if (::stat(m_path.c_str(), &atPath) != 0 || ::fstat(m_fd, &held) != 0)
            return false;
        return atPath.st_ino != held.st_ino || atPath.st_dev != held.st_dev;
    }
    void ReadToEnd(const LineSink& sink)
    {
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                return;
            m_pending.append(buffer, static_cast<size_t>(n));
            size_t start = 0;
            for (size_t end = m_pending.find('\n'); end != std::string::npos; end = m_pending.find('\n', start)) {
                sink(std::string_view(m_pending).substr(start, end - start));
                start = end + 1;
            }
            m_pending.erase(0, start);
        }
    }

    const std::string m_path;
    int m_fd = -1;
    std::string m_pending; // the start of a line whose end is not read yet
    int m_rotations = 0;
};

} // namespace orvia::test
