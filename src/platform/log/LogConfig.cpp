#include "platform/log/LogConfig.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvia {

namespace {

constexpr size_t kMaxFileBytes = 1024 * 1024;
constexpr size_t kMaxLineBytes = 4096;
constexpr uint64_t kMaxSizeKB = 4ull * 1024 * 1024;  // 4 GiB per file
constexpr int kMaxKeep = 99;

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

std::string_view Trim(std::string_view text)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// A whole decimal number within [low, high].
template <typename Int>
bool ParseNumber(std::string_view text, Int low, Int high, Int* out)
{
    Int value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return false;
    *out = value;
    return true;
}

// "on"/"off" and their synonyms, or a minimum level.
bool ParseChannelRule(std::string_view text, ChannelRule* rule)
{
    for (const char* on : {"on", "yes", "true"}) {
        if (EqualsNoCase(text, on)) {
            *rule = {ChannelRule::Mode::On, 0};
            return true;
        }
    }
    for (const char* off : {"off", "no", "false"}) {
        if (EqualsNoCase(text, off)) {
            *rule = {ChannelRule::Mode::Off, 0};
            return true;
        }
    }
    int32_t level = 0;
    if (!ParseNumber<int32_t>(text, INT32_MIN, INT32_MAX, &level))
        return false;
    *rule = {ChannelRule::Mode::MinLevel, level};
    return true;
}

// Parses one file line by line, collecting problems.
class ConfigParser
{
public:
    ConfigParser(const std::string& label, const std::string& baseFolder)
        : m_label(label), m_baseFolder(baseFolder) {}

    void ParseLine(int number, std::string_view line);
    LogConfig Take() { return std::move(m_config); }

private:
    enum class Section { None, StdLog, Channels, Unknown };

    void Problem(int number, const std::string& what);
    void StdLogKey(int number, std::string_view key, std::string_view value);
    void ChannelKey(int number, std::string_view key, std::string_view value);

    std::string m_label;
    std::string m_baseFolder;
    Section m_section = Section::None;
    LogConfig m_config;
};

void ConfigParser::Problem(int number, const std::string& what)
{
    m_config.problems.push_back(m_label + " line " + std::to_string(number) + ": " + what + "; line ignored");
}

void ConfigParser::ParseLine(int number, std::string_view line)
{
    line = Trim(line);
    if (line.empty() || line.front() == '#' || line.front() == ';')
        return;
    if (line.size() > kMaxLineBytes) {
        Problem(number, "line longer than " + std::to_string(kMaxLineBytes) + " bytes");
        return;
    }
    if (line.front() == '[') {
        if (line.back() != ']') {
            Problem(number, "section header without closing \"]\"");
            m_section = Section::Unknown;
            return;
        }
        const std::string_view name = Trim(line.substr(1, line.size() - 2));
        if (EqualsNoCase(name, "StdLog"))
            m_section = Section::StdLog;
        else if (EqualsNoCase(name, "Channels"))
            m_section = Section::Channels;
        else {
            Problem(number, "unknown section [" + std::string(name) + "]");
            m_section = Section::Unknown;
        }
        return;
    }
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        Problem(number, "expected key=value, found \"" + std::string(line) + "\"");
        return;
    }
    const std::string_view key = Trim(line.substr(0, equals));
    const std::string_view value = Trim(line.substr(equals + 1));
    if (key.empty()) {
        Problem(number, "empty key");
        return;
    }
    switch (m_section) {
    case Section::StdLog: StdLogKey(number, key, value); break;
    case Section::Channels: ChannelKey(number, key, value); break;
    case Section::None: Problem(number, "key outside a section"); break;
    case Section::Unknown: break;  // the header was reported already
    }
}

void ConfigParser::StdLogKey(int number, std::string_view key, std::string_view value)
{
    const std::string quoted = "\"" + std::string(value) + "\"";
    if (EqualsNoCase(key, "Folder")) {
        if (value.empty())
            m_config.folder.clear();
        else if (value.front() == '/')
            m_config.folder = std::string(value);
        else
            m_config.folder = m_baseFolder + "/" + std::string(value);
    } else if (EqualsNoCase(key, "File")) {
        if (value.empty() || value == "." || value == ".." || value.find('/') != std::string_view::npos)
            Problem(number, "File must be a plain file name, found " + quoted);
        else
            m_config.fileName = std::string(value);
    } else if (EqualsNoCase(key, "MaxSizeKB")) {
        uint64_t kb = 0;
        if (ParseNumber<uint64_t>(value, 0, kMaxSizeKB, &kb))
            m_config.maxSizeBytes = kb * 1024;
        else
            Problem(number, "MaxSizeKB must be a number from 0 to " + std::to_string(kMaxSizeKB) + ", found " + quoted);
    } else if (EqualsNoCase(key, "Keep")) {
        if (!ParseNumber<int>(value, 0, kMaxKeep, &m_config.keep))
            Problem(number, "Keep must be a number from 0 to " + std::to_string(kMaxKeep) + ", found " + quoted);
    } else if (EqualsNoCase(key, "Level")) {
        if (!ParseNumber<int32_t>(value, INT32_MIN, INT32_MAX, &m_config.minLevel))
            Problem(number, "Level must be a number, found " + quoted);
    } else {
        Problem(number, "unknown key \"" + std::string(key) + "\" in [StdLog]");
    }
}

void ConfigParser::ChannelKey(int number, std::string_view key, std::string_view value)
{
    ChannelRule rule;
    if (!ParseChannelRule(value, &rule)) {
        Problem(number, "channel \"" + std::string(key) + "\" needs on, off or a level, found \""
                            + std::string(value) + "\"");
        return;
    }
    if (key == "*")
        m_config.otherChannels = rule;
    else
        m_config.channels[std::string(key)] = rule;
}

enum class ReadResult { Ok, Missing, Failed };

// Reads at most kMaxFileBytes + 1 bytes of a regular file. Opening does not
// block on a FIFO. `error` says why a file that exists cannot be read.
ReadResult ReadSmallFile(const std::string& path, std::string* bytes, std::string* error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return ReadResult::Missing;
        *error = std::strerror(errno);
        return ReadResult::Failed;
    }
    struct stat info{};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        *error = "not a regular file";
        return ReadResult::Failed;
    }
    // Room for the size the file has now (it may still grow while it is
    // read), never more than the cap and the byte that tells it was passed.
    const size_t limit = kMaxFileBytes + 1;
    bytes->resize(std::min<uint64_t>(static_cast<uint64_t>(info.st_size), kMaxFileBytes) + 1);
    size_t filled = 0;
    for (;;) {
        if (filled == bytes->size()) {
            if (filled == limit)
                break;
            bytes->resize(std::min(limit, filled * 2));
        }
        const ssize_t n = ::read(fd, bytes->data() + filled, bytes->size() - filled);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *error = std::strerror(errno);
            ::close(fd);
            return ReadResult::Failed;
        }
        if (n == 0)
            break;
        filled += static_cast<size_t>(n);
    }
    ::close(fd);
    bytes->resize(filled);
    return ReadResult::Ok;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string FileNameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

bool CaseInsensitiveLess::operator()(std::string_view a, std::string_view b) const
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return LowerAscii(x) < LowerAscii(y); });
}

bool LogConfig::Wants(std::string_view channel, int32_t level) const
{
    const auto it = channels.find(channel);
    const ChannelRule& rule = it != channels.end() ? it->second : otherChannels;
    switch (rule.mode) {
    case ChannelRule::Mode::Off: return false;
    case ChannelRule::Mode::MinLevel: return level >= rule.minLevel;
    case ChannelRule::Mode::On: break;
    }
    return level >= minLevel;
}

LogConfig ParseLogConfig(std::string_view text, const std::string& label, const std::string& baseFolder)
{
    // A byte-order mark from a Windows editor is not part of the first line.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    ConfigParser parser(label, baseFolder);
    int number = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        ++number;
        parser.ParseLine(number, text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return parser.Take();
}

LogConfig ReadLogConfig(const std::string& path)
{
    const std::string label = FileNameOf(path);
    std::string bytes;
    std::string error;
    const ReadResult result = ReadSmallFile(path, &bytes, &error);
    if (result != ReadResult::Ok) {
        LogConfig defaults;
        if (result == ReadResult::Failed)
            defaults.problems.push_back(label + ": cannot be read (" + error + "); defaults used");
        return defaults;
    }
    const bool tooLarge = bytes.size() > kMaxFileBytes;
    if (tooLarge)
        bytes.resize(kMaxFileBytes);
    LogConfig config = ParseLogConfig(bytes, label, FolderOf(path));
    if (tooLarge)
        config.problems.push_back(label + ": larger than 1 MiB; the rest of the file is ignored");
    return config;
}

} // namespace orvia
