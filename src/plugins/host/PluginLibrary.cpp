#include "plugins/host/PluginLibrary.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>

namespace orvia::plugins {

namespace {

std::string RealPath(const std::string& path)
{
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved))
        return {};
    return resolved;
}

bool WritableByEveryone(const struct stat& info) { return (info.st_mode & S_IWOTH) != 0; }

bool Refuse(CPluginLibrary::OpenFailure* failure, std::string* error, std::string why)
{
    *failure = CPluginLibrary::OpenFailure::Refused;
    *error = std::move(why);
    return false;
}

// The checks before the loader sees the file.
bool SafeToOpen(const std::string& path, const std::string& pluginsFolder, std::string* resolvedPath,
                CPluginLibrary::OpenFailure* failure, std::string* error)
{
    if (path.empty() || path.front() != '/')
        return Refuse(failure, error, "not an absolute path");
    const std::string folder = RealPath(pluginsFolder);
    const std::string file = RealPath(path);
    if (folder.empty() || file.empty())
        return Refuse(failure, error, "the file or the plug-in folder does not exist");
    if (file.size() <= folder.size() + 1 || file.compare(0, folder.size(), folder) != 0
        || file[folder.size()] != '/')
        return Refuse(failure, error, "the file is not inside the plug-in folder");
    struct stat folderInfo = {};
    struct stat fileInfo = {};
    if (::stat(folder.c_str(), &folderInfo) != 0 || ::stat(file.c_str(), &fileInfo) != 0)
        return Refuse(failure, error, "the file cannot be examined");
    if (!S_ISREG(fileInfo.st_mode))
        return Refuse(failure, error, "not a regular file");
    if (WritableByEveryone(fileInfo) || WritableByEveryone(folderInfo))
        return Refuse(failure, error, "the file or its folder is writable by everyone");
    *resolvedPath = file;
    return true;
}

} // namespace

std::shared_ptr<CPluginLibrary> CPluginLibrary::Open(const std::string& path, const std::string& pluginsFolder,
                                                     OpenFailure* failure, std::string* error)
{
    *failure = OpenFailure::None;
    error->clear();
    std::string resolved;
    if (!SafeToOpen(path, pluginsFolder, &resolved, failure, error))
        return nullptr;
    // A path with a slash is opened as it stands: the loader searches nothing.
    void* handle = ::dlopen(resolved.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        *failure = OpenFailure::NotLoadable;
        const char* why = ::dlerror();
        *error = why ? why : "the library cannot be loaded";
        return nullptr;
    }
    return std::shared_ptr<CPluginLibrary>(new CPluginLibrary(handle, resolved));
}

CPluginLibrary::CPluginLibrary(void* handle, std::string path) : m_handle(handle), m_path(std::move(path)) {}

CPluginLibrary::~CPluginLibrary() { ::dlclose(m_handle); }

void* CPluginLibrary::Symbol(const char* name) const { return ::dlsym(m_handle, name); }

OrviaDllRegisterServerFn CPluginLibrary::RegisterServer() const
{
    return reinterpret_cast<OrviaDllRegisterServerFn>(Symbol("DllRegisterServer"));
}

OrviaClassDescriptionFn CPluginLibrary::ClassDescription() const
{
    return reinterpret_cast<OrviaClassDescriptionFn>(Symbol("OrviaClassDescription"));
}

OrviaCreateInstanceFn CPluginLibrary::CreateInstance() const
{
    return reinterpret_cast<OrviaCreateInstanceFn>(Symbol("OrviaCreateInstance"));
}

uint32_t CPluginLibrary::AbiVersion() const
{
    auto version = reinterpret_cast<OrviaPluginAbiVersionFn>(Symbol("OrviaPluginAbiVersion"));
    return version ? version() : 0;
}

} // namespace orvia::plugins
