#pragma once

// orvia::LogConfig: what the log library records and where, read from the
// client configuration file ("ClientConfig.icf" in the program folder). The
// file format is described in docs/formats/client-config.md.
//
// Reading never fails: a missing file gives the defaults (every channel, level
// 1 and up, 10 MB files, 5 old files kept), and every line that cannot be
// used is skipped and described in `problems`, which the library writes into
// the log once it is open.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace orvia {

// Orders channel names without regard to ASCII case; finds by string_view
// without building a string.
struct CaseInsensitiveLess
{
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

// What one channel records.
struct ChannelRule
{
    enum class Mode { On, Off, MinLevel };
    Mode mode = Mode::On;  // On: the log's own minimum level applies
    int32_t minLevel = 0;  // MinLevel: this channel's own minimum level
};

struct LogConfig
{
    static constexpr uint64_t kDefaultMaxSizeBytes = 10ull * 1024 * 1024;
    static constexpr int kDefaultKeep = 5;

    std::string folder;                   // empty: $XDG_STATE_HOME/<application>/logs
    std::string fileName = "StdLog.log";  // plain file name inside the folder
    uint64_t maxSizeBytes = kDefaultMaxSizeBytes;  // 0: never rotate
    int keep = kDefaultKeep;              // old files kept on rotation
    int32_t minLevel = 1;                 // lines below it are dropped
    ChannelRule otherChannels;            // channels without a rule of their own ("*")
    std::map<std::string, ChannelRule, CaseInsensitiveLess> channels;
    std::vector<std::string> problems;    // one text per line that was skipped

    // Whether a line of `level` on `channel` is recorded.
    bool Wants(std::string_view channel, int32_t level) const;
};

// Parses configuration text; `label` names the file in problem texts.
// Relative folders are resolved against `baseFolder`.
LogConfig ParseLogConfig(std::string_view text, const std::string& label, const std::string& baseFolder);

// Reads and parses the file at `path`. A missing file gives the defaults with
// no problem; a file that exists but cannot be read (not a regular file, no
// permission, too large) gives the defaults, or what was read, with a problem.
LogConfig ReadLogConfig(const std::string& path);

} // namespace orvia
