#pragma once

#include "support/TempDir.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace orvia::test {

// The program's log lines written while it lives (its own log folder).
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The texts of the lines of `channel` so far (flushes the log). Call once
    // the lines of interest are written.
    std::vector<std::string> Lines(const std::string& channel);
    // The same lines as (level, text) pairs.
    std::vector<std::pair<int, std::string>> LevelLines(const std::string& channel);
    // How many of them contain `text`.
    size_t Count(const std::string& channel, const std::string& text);
    // How many lines of `channel` that contain `text` are in the log's files
    // already, without closing the log. For waiting on a line another thread
    // writes: closing the log under a writer can drop its line, and the log's
    // flusher brings every line to the file within a quarter second.
    size_t CountWritten(const std::string& channel, const std::string& text);

private:
    std::vector<std::pair<int, std::string>> ReadLevelLines(const std::string& channel);
    static size_t CountContaining(const std::vector<std::pair<int, std::string>>& lines, const std::string& text);

    TempDir m_dir;
};

} // namespace orvia::test
