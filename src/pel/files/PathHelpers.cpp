#include "pel/files/PathHelpers.h"

#include "pel/files/FileObject.h"
#include "pel/files/TempFile.h"
#include "pel/strings/TextConversions.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace orvia::pel {

namespace {

constexpr size_t kMaxPath = 260;
constexpr int64_t kSecondsFrom1601To1970 = 11644473600LL;

struct NameParts {
    std::string name;
    std::string extension;
};

// The file name of a path without its folder, split before its last '.'.
NameParts SplitFileName(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = file.rfind('.');
    if (dot == std::string::npos)
        return {file, std::string()};
    return {file.substr(0, dot), file.substr(dot)};
}

std::string Normalise(const std::string& path)
{
    const bool absolute = !path.empty() && path[0] == '/';
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!absolute)
                parts.push_back(part);
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string out = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out += '/';
        out += parts[i];
    }
    return out;
}

} // namespace

HRESULT CombinePath(std::string& base, const char* relative)
{
    std::string joined;
    if (relative && relative[0] == '/')
        joined = relative;
    else if (!relative || !*relative)
        joined = base;
    else if (base.empty())
        joined = relative;
    else
        joined = base + "/" + relative;
    const std::string combined = Normalise(joined);
    if (combined.size() >= kMaxPath || (combined.empty() && (!base.empty() || relative))) {
        if (!base.empty() || relative)
            return PEL_E_INVALIDARG;
    }
    base = combined;
    return PEL_OK;
}

HRESULT CombinePathWide(WString& base, const WChar* relative)
{
    std::string narrowBase;
    ToUtf8(narrowBase, base.c_str());
    std::string narrowRelative;
    if (relative)
        ToUtf8(narrowRelative, relative);
    const HRESULT hr = CombinePath(narrowBase, relative ? narrowRelative.c_str() : nullptr);
    if (Succeeded(hr))
        FromUtf8(base, narrowBase.c_str());
    return hr;
}

HRESULT MakeTempFileName(WString& out)
{
    std::string path;
    const int fd = CreateTempFile(path);
    if (fd < 0)
        return ErrorFromErrno(errno);
    ::close(fd);
    FromUtf8(out, path.c_str());
    return PEL_OK;
}

bool IsDirectory(const WChar* path)
{
    struct stat st {};
    return path && ::stat(NativePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateDirectoryTree(const WChar* path)
{
    if (!path)
        return false;
    const std::string native = NativePath(path);
    if (::mkdir(native.c_str(), 0777) == 0)
        return true;
    if (errno == EEXIST)
        return IsDirectory(path);
    if (errno != ENOENT)
        return false;
    std::string parent = native;
    while (!parent.empty() && parent.back() == '/')
        parent.pop_back();
    const size_t slash = parent.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return true;
    parent.resize(slash);
    WString wideParent;
    FromUtf8(wideParent, parent.c_str());
    if (!CreateDirectoryTree(wideParent.c_str()))
        return false;
    return ::mkdir(native.c_str(), 0777) == 0 || (errno == EEXIST && IsDirectory(path));
}

HRESULT FileExists(const WChar* path)
{
    if (!path)
        return PEL_E_INVALIDARG;
    struct stat st {};
    if (::stat(NativePath(path).c_str(), &st) == 0)
        return PEL_OK;
    return errno == ENOENT || errno == ENOTDIR ? PEL_E_FILENOTFOUND : PEL_E_ACCESSDENIED;
}

HRESULT GetFileWriteTime(const WChar* path, uint64_t& fileTime)
{
    fileTime = 0;
    struct stat st {};
    if (!path || ::stat(NativePath(path).c_str(), &st) != 0)
        return PEL_E_FILENOTFOUND;
    return TimeToFileTime(st.st_mtime, fileTime);
}

HRESULT TimeToFileTime(std::time_t time, uint64_t& fileTime)
{
    const int64_t seconds = static_cast<int64_t>(time) + kSecondsFrom1601To1970;
    if (seconds < 0)
        return PEL_E_FAIL;
    fileTime = static_cast<uint64_t>(seconds) * 10000000ULL;
    return PEL_OK;
}

std::string AddTagToFileName(const char* path, const char* tag)
{
    const NameParts parts = SplitFileName(path ? path : "");
    return parts.name + "[" + (tag ? tag : "") + "]" + parts.extension;
}

std::string RemoveTagFromFileName(const char* path)
{
    NameParts parts = SplitFileName(path ? path : "");
    const size_t bracket = parts.name.rfind('[');
    if (bracket != std::string::npos && bracket != 0)
        parts.name.resize(bracket);
    return parts.name + parts.extension;
}

} // namespace orvia::pel
