#include "devices/clipserver/ClipServerBrowseReplies.h"

namespace orvia::clipserver {

namespace {

constexpr size_t kFileListFields = 3;
constexpr size_t kThumbnailFields = 4;
constexpr size_t kStreamTexts = 6;

} // namespace

bool IsListName(const std::string& name)
{
    if (name.empty() || name.size() > kLongestListName)
        return false;
    for (char c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    }
    return true;
}

bool ReadFileList(const Fields& reply, std::vector<std::string>* names)
{
    int32_t count = 0;
    if (reply.size() != kFileListFields || !ParseNumberField(reply[1], &count) || count < 0 ||
        count > kMaxFileListEntries)
        return false;
    const std::string& text = reply[2];
    // Each name takes at least one byte and a separator between two.
    if (count == 0 ? !text.empty() : text.size() + 1 < static_cast<size_t>(count) * 2)
        return false;
    std::vector<std::string> read;
    read.reserve(static_cast<size_t>(count));
    size_t start = 0;
    while (count > 0 && start <= text.size()) {
        const size_t end = text.find(kListSeparator, start);
        read.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (!IsListName(read.back()) || read.size() > static_cast<size_t>(count))
            return false;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    if (read.size() != static_cast<size_t>(count))
        return false;
    *names = std::move(read);
    return true;
}

bool ReadEventInfo(const Fields& reply, ClipEventInfo* info)
{
    if (reply.size() != 1 + ClipEventInfo::kTexts)
        return false;
    ClipEventInfo read;
    read.description = reply[1];
    for (size_t s = 0; s < read.streams.size(); ++s) {
        const size_t first = 2 + s * kStreamTexts;
        ClipStreamInfo& stream = read.streams[s];
        stream.name = reply[first];
        for (size_t a = 0; a < stream.audio.size(); ++a)
            stream.audio[a] = reply[first + 1 + a];
        if (!ParseNumberField(reply[first + 5], &stream.durationFrames) || stream.durationFrames < 0)
            return false;
    }
    *info = std::move(read);
    return true;
}

bool ReadThumbnail(const Fields& reply, std::vector<uint8_t>* pixels)
{
    int32_t width = 0;
    int32_t height = 0;
    if (reply.size() != kThumbnailFields || !ParseNumberField(reply[1], &width) ||
        !ParseNumberField(reply[2], &height) || width != kThumbnailWidth || height != kThumbnailHeight ||
        reply[3].size() != kThumbnailBytes)
        return false;
    pixels->assign(reply[3].begin(), reply[3].end());
    return true;
}

} // namespace orvia::clipserver
