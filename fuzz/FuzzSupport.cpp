#include "FuzzSupport.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace orvia::fuzz {

namespace {

std::string g_folder;

void RemoveFolder()
{
    if (g_folder.empty()) {
        return;
    }
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
}

} // namespace

void Initialize()
{
    if (!g_folder.empty()) {
        return;
    }
    // scripts/fuzz names a working folder of its own (on a memory file system
    // when there is one) and removes it afterwards, with whatever a crashed
    // run left behind.
    const char* base = std::getenv("ORVIA_FUZZ_TMPDIR");
    if (base == nullptr || *base == '\0') {
        base = std::getenv("TMPDIR");
    }
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/orvia-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        Fail("cannot create a private folder from %s", pattern.c_str());
    }
    g_folder = pattern;
    for (const char* sub : {"config", "state", "runtime", "documents", "tmp"}) {
        std::filesystem::create_directories(g_folder + "/" + sub);
    }
    ::chmod((g_folder + "/runtime").c_str(), 0700);
    ::setenv("XDG_CONFIG_HOME", (g_folder + "/config").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (g_folder + "/state").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (g_folder + "/runtime").c_str(), 1);
    ::setenv("XDG_DOCUMENTS_DIR", (g_folder + "/documents").c_str(), 1);
    ::setenv("TEMP", (g_folder + "/tmp").c_str(), 1);
    ::setenv("ORVIA_REGISTRY", (g_folder + "/config/registry.reg").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::atexit(RemoveFolder);
}

const std::string& PrivateFolder()
{
    if (g_folder.empty()) {
        Fail("the private folder is used before Initialize");
    }
    return g_folder;
}

std::string PrivatePath(std::string_view name)
{
    return PrivateFolder() + "/tmp/" + std::string(name);
}

void WriteFile(const std::string& path, std::span<const uint8_t> bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        Fail("cannot write %s", path.c_str());
    }
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written) {
        Fail("cannot write %s", path.c_str());
    }
}

void Note(const char* format, ...)
{
    static const bool verbose = [] {
        const char* value = std::getenv("ORVIA_FUZZ_VERBOSE");
        return value != nullptr && *value != '\0' && *value != '0';
    }();
    if (!verbose) {
        return;
    }
    std::fputs("orvia fuzz: ", stderr);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
}

void Fail(const char* format, ...)
{
    std::fputs("orvia fuzz: ", stderr);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    std::abort();
}

} // namespace orvia::fuzz
