#include "support/SimSdBoards.h"

#include "platform/registry/RegistryStore.h"
#include "support/TempDir.h"

#include <dlfcn.h>

namespace orvia::test {

namespace {

// The loaded simulated library's own entry `name`, or null.
void* SimEntry(const char* name)
{
    void* handle = ::dlopen((SimSdBoards::Folder() + "/BlixBoardDCAL.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return nullptr;
    void* entry = ::dlsym(handle, name);
    // The program's own reference keeps it loaded.
    ::dlclose(handle);
    return entry;
}

} // namespace

SimSdBoards::SimSdBoards(int boards, const QString& codes)
{
    CRegistryStore& store = CRegistryStore::Instance();
    store.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Simulated SD Boards"), boards);
    store.WriteProfileString(QStringLiteral("Settings"), QStringLiteral("SD Board Library Folder"),
                             QString::fromStdString(Folder()));
    store.WriteProfileString(QStringLiteral("Settings"), QStringLiteral("Simulated SD Board Product Codes"), codes);
}

SimSdBoards::~SimSdBoards()
{
    CRegistryStore& store = CRegistryStore::Instance();
    store.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Simulated SD Boards"), 0);
    store.WriteProfileString(QStringLiteral("Settings"), QStringLiteral("SD Board Library Folder"), QString());
}

std::string SimSdBoards::Folder()
{
    return buildDir() + "/bin/sdboard";
}

bool SimSdBoards::Loaded()
{
    return SimEntry("blixSimSet") != nullptr;
}

std::vector<std::string> SimSdBoards::Lines()
{
    auto count = reinterpret_cast<int32_t (*)()>(SimEntry("blixSimRecordCount"));
    auto line = reinterpret_cast<int32_t (*)(int32_t, char*, int32_t)>(SimEntry("blixSimRecordLine"));
    std::vector<std::string> lines;
    if (!count || !line)
        return lines;
    char buffer[4096];
    for (int32_t i = 0, n = count(); i < n; ++i)
        if (line(i, buffer, sizeof buffer) >= 0)
            lines.emplace_back(buffer);
    return lines;
}

std::vector<std::string> SimSdBoards::LinesStartingWith(const std::string& prefix)
{
    std::vector<std::string> kept;
    for (const std::string& line : Lines())
        if (line.rfind(prefix, 0) == 0)
            kept.push_back(line);
    return kept;
}

void SimSdBoards::ClearRecord()
{
    if (auto clear = reinterpret_cast<void (*)()>(SimEntry("blixSimClearRecord")))
        clear();
}

void SimSdBoards::Set(const char* key, long long value)
{
    if (auto set = reinterpret_cast<void (*)(const char*, long long)>(SimEntry("blixSimSet")))
        set(key, value);
}

std::vector<int> SimSdBoards::ShownFrames(const std::vector<std::string>& lines, int board)
{
    const std::string prefix = "field(" + std::to_string(board) + ", ";
    std::vector<int> frames;
    for (const std::string& line : lines) {
        if (line.rfind(prefix, 0) != 0)
            continue;
        const int frame = std::stoi(line.substr(line.rfind(", ") + 2));
        if (frame >= 0 && (frames.empty() || frames.back() != frame))
            frames.push_back(frame);
    }
    return frames;
}

const uint32_t* SimSdBoards::Picture(int board)
{
    auto picture = reinterpret_cast<const uint32_t* (*)(int32_t)>(SimEntry("blixSimPicture"));
    return picture ? picture(board) : nullptr;
}

} // namespace orvia::test
