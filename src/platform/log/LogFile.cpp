#include "platform/log/LogFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kBufferBytes = 64 * 1024;

std::string SystemError(const std::string& what, const std::string& path)
{
    return what + " \"" + path + "\": " + std::strerror(errno);
}

} // namespace

CLogFile::CLogFile(std::string name) : m_name(std::move(name)) {}

CLogFile::~CLogFile()
{
    std::string ignored;
    Close(&ignored);
}

std::string CLogFile::FileName() const
{
    return m_path;
}

bool CLogFile::Open(const std::string& path, uint64_t maxSizeBytes, int keep, std::string* error)
{
    Close(error);
    m_path = path;
    m_maxSize = maxSizeBytes;
    m_keep = keep;
    return OpenFile(error);
}

// Opens m_path for appending. O_NONBLOCK keeps a FIFO in its place from
// blocking the open; only a regular file is accepted.
bool CLogFile::OpenFile(std::string* error)
{
    const int fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) {
        *error = SystemError("cannot open log file", m_path);
        return false;
    }
    struct stat info{};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        *error = "cannot open log file \"" + m_path + "\": not a regular file";
        return false;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_file = fdopen(fd, "a");
    if (!m_file) {
        *error = SystemError("cannot open log file", m_path);
        ::close(fd);
        return false;
    }
    setvbuf(m_file, nullptr, _IOFBF, kBufferBytes);
    m_size = static_cast<uint64_t>(info.st_size);
    return true;
}

bool CLogFile::Close(std::string* error)
{
    if (!m_file)
        return true;
    const bool ok = std::fclose(m_file) == 0;
    m_file = nullptr;
    m_unflushed = false;
    if (!ok)
        *error = SystemError("cannot write log file", m_path);
    return ok;
}

std::string CLogFile::RotatedPath(int index) const
{
    const size_t slash = m_path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = m_path.rfind('.');
    // A leading dot ("/logs/.log") starts the name, not an extension.
    if (dot == std::string::npos || dot <= nameStart)
        dot = m_path.size();
    return m_path.substr(0, dot) + "." + std::to_string(index) + m_path.substr(dot);
}

bool CLogFile::Rotate(std::string* error)
{
    Close(error);
    if (m_keep == 0) {
        ::unlink(m_path.c_str());
    } else {
        ::unlink(RotatedPath(m_keep).c_str());
        for (int index = m_keep - 1; index >= 1; --index)
            ::rename(RotatedPath(index).c_str(), RotatedPath(index + 1).c_str());
        if (::rename(m_path.c_str(), RotatedPath(1).c_str()) != 0 && errno != ENOENT) {
            // The old file stays; it keeps growing rather than losing lines.
            *error = SystemError("cannot rotate log file", m_path);
        }
    }
    return OpenFile(error);
}

bool CLogFile::Append(std::string_view record, bool flush, int64_t second, std::string* error)
{
    // A file that could not be reopened after a rotation is tried again.
    if (!m_file && !OpenFile(error))
        return false;
    if (m_maxSize != 0 && m_size != 0 && m_size + record.size() > m_maxSize && !Rotate(error))
        return false;
    const size_t written = fwrite_unlocked(record.data(), 1, record.size(), m_file);
    m_size += written;
    bool ok = written == record.size();
    if (flush || second != m_lastFlushSecond) {
        ok = fflush_unlocked(m_file) == 0 && ok;
        m_lastFlushSecond = second;
        m_unflushed = false;
    } else {
        m_unflushed = true;
    }
    if (!ok) {
        *error = SystemError("cannot write log file", m_path);
        clearerr_unlocked(m_file);
    }
    return ok;
}

bool CLogFile::Flush(std::string* error)
{
    m_unflushed = false;
    if (!m_file || fflush_unlocked(m_file) == 0)
        return true;
    *error = SystemError("cannot write log file", m_path);
    clearerr_unlocked(m_file);
    return false;
}
