#include "remote/MessageRoots.h"

#include "platform/paths/PathService.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

constexpr char kRootSeparator = ';';

// The folder with its links and dots resolved; empty when it does not exist.
std::string ResolvedFolder(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::canonical(path, error);
    return error ? std::string() : resolved.string();
}

std::string_view TrimmedRoot(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

} // namespace

MessageRoots::MessageRoots(std::vector<std::string> folders) : m_folders(std::move(folders))
{
}

MessageRoots MessageRoots::FromSetting(const std::string& messagesFolder, std::string_view setting)
{
    std::vector<std::string> folders;
    if (!messagesFolder.empty())
        folders.push_back(messagesFolder);
    size_t at = 0;
    while (at <= setting.size()) {
        const size_t end = std::min(setting.find(kRootSeparator, at), setting.size());
        const std::string_view entry = TrimmedRoot(setting.substr(at, end - at));
        if (!entry.empty())
            folders.push_back(orvia::ServiceOrDefault<orvia::PathService>().ToLocal(QString::fromUtf8(entry.data(),
                                                                                     static_cast<qsizetype>(entry.size()))));
        at = end + 1;
    }
    return MessageRoots(std::move(folders));
}

bool MessageRoots::Contains(const std::string& path) const
{
    const std::string folder = ResolvedFolder(path);
    if (folder.empty())
        return false;
    for (const std::string& root : m_folders) {
        const std::string resolvedRoot = ResolvedFolder(root);
        if (resolvedRoot.empty())
            continue;
        if (folder == resolvedRoot)
            return true;
        const std::string prefix = resolvedRoot.back() == '/' ? resolvedRoot : resolvedRoot + "/";
        if (folder.compare(0, prefix.size(), prefix) == 0)
            return true;
    }
    return false;
}
