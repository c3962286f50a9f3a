#include "support/SimLibrary.h"

#include <dlfcn.h>

#include <cstdint>

namespace orvia::test {

namespace {

constexpr int kSimRecordLineBytes = 4096;

} // namespace

void* SimLibrary::Entry(const char* name) const
{
    void* handle = ::dlopen(m_path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return nullptr;
    void* entry = ::dlsym(handle, name);
    // The program's own reference keeps it loaded.
    ::dlclose(handle);
    return entry;
}

void* SimLibrary::TestEntry(const char* suffix) const
{
    return Entry((m_prefix + suffix).c_str());
}

bool SimLibrary::Loaded() const
{
    return TestEntry("Set") != nullptr;
}

std::vector<std::string> SimLibrary::Lines() const
{
    auto count = reinterpret_cast<int32_t (*)()>(TestEntry("RecordCount"));
    auto line = reinterpret_cast<int32_t (*)(int32_t, char*, int32_t)>(TestEntry("RecordLine"));
    std::vector<std::string> lines;
    if (!count || !line)
        return lines;
    char buffer[kSimRecordLineBytes];
    for (int32_t i = 0, n = count(); i < n; ++i)
        if (line(i, buffer, sizeof buffer) >= 0)
            lines.emplace_back(buffer);
    return lines;
}

std::vector<std::string> SimLibrary::LinesStartingWith(const std::string& prefix) const
{
    std::vector<std::string> kept;
    for (const std::string& line : Lines())
        if (line.rfind(prefix, 0) == 0)
            kept.push_back(line);
    return kept;
}

void SimLibrary::ClearRecord() const
{
    if (auto clear = reinterpret_cast<void (*)()>(TestEntry("ClearRecord")))
        clear();
}

void SimLibrary::Set(const char* key, long long value) const
{
    if (auto set = reinterpret_cast<void (*)(const char*, long long)>(TestEntry("Set")))
        set(key, value);
}

} // namespace orvia::test
