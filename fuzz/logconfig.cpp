// Fuzz target: the log configuration file (orvia::ReadLogConfig and
// orvia::ParseLogConfig, src/platform/log/; docs/formats/client-config.md).
//
// Input: the file's bytes.
//
// The bytes are parsed as text and read from a file. Checked besides
// crashes:
// - reading the file gives what parsing its text gives;
// - every value is within its documented range: a plain file name, an
//   absolute or empty folder, at most 4 GiB per file, 0 to 99 old files, and
//   one problem at most per line (one more for the 1 MiB cut).

#include "FuzzSupport.h"

#include "platform/log/LogConfig.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

using orvia::LogConfig;
using orvia::fuzz::Fail;

namespace {

void CheckRanges(const LogConfig& config, std::string_view text)
{
    const std::string& name = config.fileName;
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        Fail("the log file name \"%s\" is not a plain file name", name.c_str());
    if (!config.folder.empty() && config.folder.front() != '/')
        Fail("the log folder \"%s\" is relative", config.folder.c_str());
    if (config.maxSizeBytes > 4ull * 1024 * 1024 * 1024)
        Fail("files of %llu bytes", static_cast<unsigned long long>(config.maxSizeBytes));
    if (config.keep < 0 || config.keep > 99)
        Fail("%d old files kept", config.keep);
    const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (config.problems.size() > lines + 1)
        Fail("%zu problems for %zu lines", config.problems.size(), lines);
    for (const auto& [channel, rule] : config.channels)
        config.Wants(channel, rule.minLevel);
}

bool SameConfig(const LogConfig& a, const LogConfig& b)
{
    auto sameRule = [](const orvia::ChannelRule& x, const orvia::ChannelRule& y) {
        return x.mode == y.mode && x.minLevel == y.minLevel;
    };
    return a.folder == b.folder && a.fileName == b.fileName && a.maxSizeBytes == b.maxSizeBytes && a.keep == b.keep
        && a.minLevel == b.minLevel && sameRule(a.otherChannels, b.otherChannels)
        && std::equal(a.channels.begin(), a.channels.end(), b.channels.begin(), b.channels.end(),
                      [&](const auto& x, const auto& y) { return x.first == y.first && sameRule(x.second, y.second); })
        && a.problems == b.problems;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string path = orvia::fuzz::PrivatePath("ClientConfig.icf");
    const std::string folder = path.substr(0, path.rfind('/'));
    const LogConfig parsed = orvia::ParseLogConfig(text, "ClientConfig.icf", folder);
    CheckRanges(parsed, text);
    orvia::fuzz::WriteFile(path, {data, size});
    const LogConfig read = orvia::ReadLogConfig(path);
    orvia::fuzz::Note("%zu channels, %zu problems", read.channels.size(), read.problems.size());
    if (!SameConfig(parsed, read))
        Fail("reading the file gives another configuration than parsing its text");
    return 0;
}
