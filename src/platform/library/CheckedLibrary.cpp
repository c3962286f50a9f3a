#include "platform/library/CheckedLibrary.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <utility>

namespace orvia {

namespace {

std::string ResolvedLibraryPath(const std::string& path)
{
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved))
        return {};
    return resolved;
}

bool WritableByEveryoneElse(const struct stat& info)
{
    return (info.st_mode & S_IWOTH) != 0;
}

bool RefuseFile(std::string* error, std::string why)
{
    *error = std::move(why);
    return false;
}

} // namespace

bool CheckFileInFolder(const std::string& path, const std::string& folder, const std::string& folderName,
                       std::string* resolved, std::string* error)
{
    if (path.empty() || path.front() != '/')
        return RefuseFile(error, "not an absolute path");
    const std::string realFolder = ResolvedLibraryPath(folder);
    const std::string file = ResolvedLibraryPath(path);
    if (realFolder.empty() || file.empty())
        return RefuseFile(error, "the file or the " + folderName + " does not exist");
    if (file.size() <= realFolder.size() + 1 || file.compare(0, realFolder.size(), realFolder) != 0
        || file[realFolder.size()] != '/')
        return RefuseFile(error, "the file is not inside the " + folderName);
    struct stat folderInfo = {};
    struct stat fileInfo = {};
    if (::stat(realFolder.c_str(), &folderInfo) != 0 || ::stat(file.c_str(), &fileInfo) != 0)
        return RefuseFile(error, "the file cannot be examined");
    if (!S_ISREG(fileInfo.st_mode))
        return RefuseFile(error, "not a regular file");
    if (WritableByEveryoneElse(fileInfo) || WritableByEveryoneElse(folderInfo))
        return RefuseFile(error, "the file or its folder is writable by everyone");
    *resolved = file;
    return true;
}

std::unique_ptr<CCheckedLibrary> CCheckedLibrary::Open(const std::string& path, const std::string& folder,
                                                       const std::string& folderName, Failure* failure,
                                                       std::string* error)
{
    *failure = Failure::None;
    error->clear();
    std::string resolved;
    if (!CheckFileInFolder(path, folder, folderName, &resolved, error)) {
        *failure = Failure::Refused;
        return nullptr;
    }
    // A path with a slash is opened as it stands: the loader searches nothing.
    void* handle = ::dlopen(resolved.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        *failure = Failure::NotLoadable;
        const char* why = ::dlerror();
        *error = why ? why : "the library cannot be loaded";
        return nullptr;
    }
    return std::unique_ptr<CCheckedLibrary>(new CCheckedLibrary(handle, resolved));
}

CCheckedLibrary::CCheckedLibrary(void* handle, std::string path) : m_handle(handle), m_path(std::move(path)) {}

CCheckedLibrary::~CCheckedLibrary()
{
    ::dlclose(m_handle);
}

void* CCheckedLibrary::Symbol(const char* name) const
{
    return ::dlsym(m_handle, name);
}

} // namespace orvia
