#pragma once

// CLogFile: one log of the log library (the standard log "StdLog"): its file,
// the file's size, and rotation by size.
//
// Rotation: before a record would take the file past its maximum size, the
// file is closed and renamed "<stem>.1<ext>", older files move up by one
// ("StdLog.1.log" -> "StdLog.2.log"), the oldest beyond `keep` is deleted, and
// a new file is started. A single record larger than the maximum still goes
// into a file of its own.
//
// The library serialises every call (other threads ask it for the file's
// name, CLogLibrary::LogFileName); log objects live as long as the process,
// so a pointer from CLogLibrary::FindLog stays valid.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

class CLogFile
{
public:
    explicit CLogFile(std::string name);
    ~CLogFile();
    CLogFile(const CLogFile&) = delete;
    CLogFile& operator=(const CLogFile&) = delete;

    const std::string& Name() const { return m_name; }
    // The path of the current file; empty before the log was first opened.
    std::string FileName() const;

    // Opens (appending) the file at `path`; `maxSizeBytes` 0 never rotates.
    bool Open(const std::string& path, uint64_t maxSizeBytes, int keep, std::string* error);
    // Flushes and closes; false when buffered lines could not be written.
    bool Close(std::string* error);
    bool IsOpen() const { return m_file != nullptr; }

    // Appends one finished record (with its line feed), rotating first when
    // needed. Flushes when `flush` is set or when `second` differs from the
    // second of the last flush, so a quiet log reaches the disk promptly.
    bool Append(std::string_view record, bool flush, int64_t second, std::string* error);
    // Whether lines were appended since the file was last flushed.
    bool HasUnflushed() const { return m_unflushed; }
    // Writes out what waits in the buffer; false when it could not be written.
    bool Flush(std::string* error);

    // The name of old file `index` (1 = newest): "dir/StdLog.1.log".
    std::string RotatedPath(int index) const;

private:
    bool OpenFile(std::string* error);
    bool Rotate(std::string* error);

    const std::string m_name;
    std::string m_path;
    FILE* m_file = nullptr;
    uint64_t m_size = 0;
    uint64_t m_maxSize = 0;
    int m_keep = 0;
    int64_t m_lastFlushSecond = 0;
    bool m_unflushed = false;
};
