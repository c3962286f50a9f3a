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

private:
    TempDir m_dir;
};

} // namespace orvia::test
