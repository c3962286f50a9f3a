#include "support/SimHdBoards.h"

#include "platform/registry/RegistryStore.h"
#include "support/TempDir.h"

#include <dlfcn.h>

namespace orvia::test {

namespace {

// The loaded simulated driver's own entry `name`, or null.
void* HdSimEntry(const char* name)
{
    void* handle = ::dlopen((SimHdBoards::Folder() + "/SolvaneHDD.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return nullptr;
    void* entry = ::dlsym(handle, name);
    // The program's own reference keeps it loaded.
    ::dlclose(handle);
    return entry;
}

template <typename Fn>
Fn HdSim(const char* name)
{
    return reinterpret_cast<Fn>(HdSimEntry(name));
}

} // namespace

SimHdBoards::SimHdBoards(int boards)
{
    CRegistryStore& store = CRegistryStore::Instance();
    store.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Simulated HD Boards"), boards);
    store.WriteProfileString(QStringLiteral("Settings"), QStringLiteral("HD Board Library Folder"),
                             QString::fromStdString(Folder()));
}

SimHdBoards::~SimHdBoards()
{
    CRegistryStore& store = CRegistryStore::Instance();
    store.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Simulated HD Boards"), 0);
    store.WriteProfileString(QStringLiteral("Settings"), QStringLiteral("HD Board Library Folder"), QString());
}

std::string SimHdBoards::Folder()
{
    return buildDir() + "/bin/hdboard";
}

bool SimHdBoards::Loaded()
{
    return HdSimEntry("hdSimSet") != nullptr;
}

std::vector<std::string> SimHdBoards::Lines()
{
    auto count = HdSim<int32_t (*)()>("hdSimRecordCount");
    auto line = HdSim<int32_t (*)(int32_t, char*, int32_t)>("hdSimRecordLine");
    std::vector<std::string> lines;
    if (!count || !line)
        return lines;
    char buffer[512];
    for (int32_t i = 0, n = count(); i < n; ++i)
        if (line(i, buffer, sizeof buffer) >= 0)
            lines.emplace_back(buffer);
    return lines;
}

std::vector<std::string> SimHdBoards::LinesStartingWith(const std::string& prefix)
{
    std::vector<std::string> kept;
    for (const std::string& line : Lines())
        if (line.rfind(prefix, 0) == 0)
            kept.push_back(line);
    return kept;
}

void SimHdBoards::ClearRecord()
{
    if (auto clear = HdSim<void (*)()>("hdSimClearRecord"))
        clear();
}

void SimHdBoards::Set(const char* key, long long value)
{
    if (auto set = HdSim<void (*)(const char*, long long)>("hdSimSet"))
        set(key, value);
}

uint32_t SimHdBoards::Register(int board, int bar, uint32_t offset)
{
    auto read = HdSim<uint32_t (*)(int32_t, int32_t, uint32_t)>("hdSimRegister");
    return read ? read(board, bar, offset) : 0;
}

void SimHdBoards::Poke(int board, int bar, uint32_t offset, uint32_t value)
{
    if (auto poke = HdSim<void (*)(int32_t, int32_t, uint32_t, uint32_t)>("hdSimPokeRegister"))
        poke(board, bar, offset, value);
}

long long SimHdBoards::FramesWritten(int board)
{
    auto count = HdSim<long long (*)(int32_t)>("hdSimFramesWritten");
    return count ? count(board) : -1;
}

long long SimHdBoards::FramesAired(int board)
{
    auto count = HdSim<long long (*)(int32_t)>("hdSimFramesAired");
    return count ? count(board) : -1;
}

long long SimHdBoards::LateFrames(int board)
{
    auto count = HdSim<long long (*)(int32_t)>("hdSimLateFrames");
    return count ? count(board) : -1;
}

void SimHdBoards::SetInputs(int board, uint32_t inputs)
{
    if (auto set = HdSim<void (*)(int32_t, uint32_t)>("hdSimSetInputs"))
        set(board, inputs);
}

uint32_t SimHdBoards::GpioState(int board)
{
    auto state = HdSim<uint32_t (*)(int32_t)>("hdSimGpioState");
    return state ? state(board) : 0;
}

uint32_t SimHdBoards::GpoLevels(int board)
{
    auto levels = HdSim<uint32_t (*)(int32_t)>("hdSimGpoLevels");
    return levels ? levels(board) : 0;
}

} // namespace orvia::test
