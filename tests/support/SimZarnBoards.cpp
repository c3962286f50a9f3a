#include "support/SimZarnBoards.h"

#include "platform/registry/RegistryStore.h"
#include "support/TempDir.h"

#include <dlfcn.h>

namespace orvia::test {

namespace {

const QString kZarnSection = QStringLiteral("Settings");
const QString kZarnBoardsEntry = QStringLiteral("Simulated Zarn Boards");
const QString kZarnFolderEntry = QStringLiteral("Zarn Board Library Folder");

// The loaded simulated library's own entry `name`, or null.
void* ZarnSimEntry(const char* name)
{
    void* handle = ::dlopen((SimZarnBoards::Folder() + "/zarnboard.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return nullptr;
    void* entry = ::dlsym(handle, name);
    // The program's own reference keeps it loaded.
    ::dlclose(handle);
    return entry;
}

template <typename Fn>
Fn ZarnSim(const char* name)
{
    return reinterpret_cast<Fn>(ZarnSimEntry(name));
}

} // namespace

SimZarnBoards::SimZarnBoards(int boards)
{
    CRegistryStore& store = CRegistryStore::Instance();
    store.WriteProfileInt(kZarnSection, kZarnBoardsEntry, boards);
    store.WriteProfileString(kZarnSection, kZarnFolderEntry, QString::fromStdString(Folder()));
}

SimZarnBoards::~SimZarnBoards()
{
    CRegistryStore& store = CRegistryStore::Instance();
    store.WriteProfileInt(kZarnSection, kZarnBoardsEntry, 0);
    store.WriteProfileString(kZarnSection, kZarnFolderEntry, QString());
}

std::string SimZarnBoards::Folder()
{
    return buildDir() + "/bin/zarnboard";
}

bool SimZarnBoards::Loaded()
{
    return ZarnSimEntry("zarnSimSet") != nullptr;
}

std::vector<std::string> SimZarnBoards::Lines()
{
    auto count = ZarnSim<int32_t (*)()>("zarnSimRecordCount");
    auto line = ZarnSim<int32_t (*)(int32_t, char*, int32_t)>("zarnSimRecordLine");
    std::vector<std::string> lines;
    if (!count || !line)
        return lines;
    char buffer[512];
    for (int32_t i = 0, n = count(); i < n; ++i)
        if (line(i, buffer, sizeof buffer) >= 0)
            lines.emplace_back(buffer);
    return lines;
}

std::vector<std::string> SimZarnBoards::LinesStartingWith(const std::string& prefix)
{
    std::vector<std::string> kept;
    for (const std::string& line : Lines())
        if (line.rfind(prefix, 0) == 0)
            kept.push_back(line);
    return kept;
}

void SimZarnBoards::ClearRecord()
{
    if (auto clear = ZarnSim<void (*)()>("zarnSimClearRecord"))
        clear();
}

void SimZarnBoards::Set(const char* key, long long value)
{
    if (auto set = ZarnSim<void (*)(const char*, long long)>("zarnSimSet"))
        set(key, value);
}

bool SimZarnBoards::RaiseGpi(int board, int index)
{
    auto raise = ZarnSim<int32_t (*)(int32_t, int32_t)>("zarnSimRaiseGpi");
    return raise && raise(board, index) == 1;
}

long long SimZarnBoards::GpoCount(int board, int index)
{
    auto count = ZarnSim<long long (*)(int32_t, int32_t)>("zarnSimGpoCount");
    return count ? count(board, index) : -1;
}

int32_t SimZarnBoards::DeckFrame(int board, int port)
{
    auto frame = ZarnSim<int32_t (*)(int32_t, int32_t)>("zarnSimDeckFrame");
    return frame ? frame(board, port) : -1;
}

int32_t SimZarnBoards::DeckMode(int board, int port)
{
    auto mode = ZarnSim<int32_t (*)(int32_t, int32_t)>("zarnSimDeckMode");
    return mode ? mode(board, port) : -1;
}

bool SimZarnBoards::SetDeckTimeCode(int board, int port, uint32_t word)
{
    auto set = ZarnSim<int32_t (*)(int32_t, int32_t, uint32_t)>("zarnSimSetDeckTimeCode");
    return set && set(board, port, word) == 1;
}

} // namespace orvia::test
