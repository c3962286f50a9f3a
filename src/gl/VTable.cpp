#include "gl/VTable.h"

#include "platform/library/CheckedLibrary.h"
#include "platform/log/Logger.h"
#include "platform/registry/RegistryStore.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr const char* kPrefix = "VTable_";
constexpr const char* kVersionExport = "pelFileVersion";

bool IsPlainFileName(const char* file)
{
    return file && *file && !std::strchr(file, '/') && std::strcmp(file, ".") != 0 && std::strcmp(file, "..") != 0;
}

bool IsAbsoluteDirectory(const std::string& folder)
{
    struct stat info = {};
    return !folder.empty() && folder[0] == '/' && ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

VTable::VTable() = default;

VTable::~VTable()
{
    VTable::Free();
}

std::string VTable::ConfiguredFolder()
{
    return orvia::ServiceOrDefault<CRegistryStore>().GetProfileString("Settings", "Renderer Library Folder").toStdString();
}

std::string VTable::ResolvePath(const char* file) const
{
    if (!IsPlainFileName(file) || !IsAbsoluteDirectory(m_folder))
        return {};
    std::string path = m_folder;
    if (path.back() != '/')
        path += '/';
    path += file;
    // The plug-in loader's checks: a regular file inside the folder, links
    // resolved, neither it nor the folder writable by everyone.
    std::string resolved;
    std::string error;
    if (!orvia::CheckFileInFolder(path, m_folder, "renderer library folder", &resolved, &error)) {
        if (::access(path.c_str(), F_OK) == 0)
            CLogger::Instance().Log(7, "Main", "The renderer library %s is not loaded: %s", path.c_str(), error.c_str());
        return {};
    }
    return path;
}

bool VTable::LoadLibraryA(const char* file)
{
    if (m_module && m_loaded)
        return false;
    const std::string path = ResolvePath(file);
    if (path.empty())
        return false;
    // Already loaded by another table: take a reference of this table's own.
    if (void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD)) {
        m_module = module;
        m_loaded = true;
        return true;
    }
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return false;
    m_module = module;
    m_loaded = true;
    m_path = path;
    ReadVersion();
    return true;
}

void VTable::ReadVersion()
{
    using VersionText = const char* (*)();
    auto text = reinterpret_cast<VersionText>(::dlsym(m_module, kVersionExport));
    const char* version = text ? text() : nullptr;
    if (version)
        ParseFileVersion(version, m_version, &m_build);
}

void VTable::ParseFileVersion(const char* text, char (&version)[128], int* build)
{
    if (!text || !build)
        return;
    const char* word = std::strstr(text, "Build");
    const size_t length = word ? static_cast<size_t>(word - text) : std::strlen(text);
    const size_t kept = length < sizeof(version) - 1 ? length : sizeof(version) - 1;
    std::memcpy(version, text, kept);
    version[kept] = '\0';
    *build = 0;
    if (!word)
        return;
    // The decimal number after the word (blanks first), held below INT_MAX.
    const char* digit = word + 5;
    while (*digit == ' ' || *digit == '\t')
        ++digit;
    long long number = 0;
    for (; *digit >= '0' && *digit <= '9'; ++digit) {
        number = number * 10 + (*digit - '0');
        if (number > INT_MAX) {
            number = INT_MAX;
            break;
        }
    }
    *build = static_cast<int>(number);
}

VTable::Entry VTable::GetProcAddress(const char* name)
{
    if (!m_module || !name)
        return nullptr;
    const size_t prefix = std::strlen(kPrefix);
    if (std::strncmp(name, kPrefix, prefix) == 0)
        name += prefix;
    if (std::strlen(name) > kMaxNameLength)
        return nullptr;
    return reinterpret_cast<Entry>(::dlsym(m_module, name));
}

bool VTable::BindEntries(const char* const* names, size_t count)
{
    delete[] m_entries;
    m_entryCount = 0;
    m_entries = new (std::nothrow) Entry[count];
    if (!m_entries)
        return false;
    for (size_t i = 0; i < count; ++i)
        m_entries[i] = GetProcAddress(names[i]);
    m_entryCount = count;
    return true;
}

VTable::Entry VTable::EntryAt(long index) const
{
    if (!m_entries || index < 0 || static_cast<size_t>(index) >= m_entryCount)
        return nullptr;
    return m_entries[index];
}

bool VTable::Free()
{
    delete[] m_entries;
    m_entries = nullptr;
    m_entryCount = 0;
    if (m_loaded) {
        if (::dlclose(m_module) == 0)
            m_loaded = false;
        m_module = nullptr;
    }
    return !m_loaded;
}

VTable::Entry VTable::operator[](long)
{
    return nullptr;
}

bool VTable::IsStdCall()
{
    return m_stdCall;
}

char* VTable::Version()
{
    return m_version;
}

int VTable::Build()
{
    return m_build;
}
