#include "support/SimZarnBoards.h"

#include "platform/registry/RegistryStore.h"
#include "support/SimLibrary.h"
#include "support/TempDir.h"

namespace orvia::test {

namespace {

const QString kZarnSection = QStringLiteral("Settings");
const QString kZarnBoardsEntry = QStringLiteral("Simulated Zarn Boards");
const QString kZarnFolderEntry = QStringLiteral("Zarn Board Library Folder");

// The simulation the program loaded.
SimLibrary SimZarnBoardsLibrary()
{
    return SimLibrary(SimZarnBoards::Folder() + "/zarnboard.so", "zarnSim");
}

} // namespace

SimZarnBoards::SimZarnBoards(int boards)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.WriteProfileInt(kZarnSection, kZarnBoardsEntry, boards);
    store.WriteProfileString(kZarnSection, kZarnFolderEntry, QString::fromStdString(Folder()));
}

SimZarnBoards::~SimZarnBoards()
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.WriteProfileInt(kZarnSection, kZarnBoardsEntry, 0);
    store.WriteProfileString(kZarnSection, kZarnFolderEntry, QString());
}

std::string SimZarnBoards::Folder()
{
    return buildDir() + "/bin/zarnboard";
}

bool SimZarnBoards::Loaded()
{
    return SimZarnBoardsLibrary().Loaded();
}

std::vector<std::string> SimZarnBoards::Lines()
{
    return SimZarnBoardsLibrary().Lines();
}

std::vector<std::string> SimZarnBoards::LinesStartingWith(const std::string& prefix)
{
    return SimZarnBoardsLibrary().LinesStartingWith(prefix);
}

void SimZarnBoards::ClearRecord()
{
    SimZarnBoardsLibrary().ClearRecord();
}

void SimZarnBoards::Set(const char* key, long long value)
{
    SimZarnBoardsLibrary().Set(key, value);
}

bool SimZarnBoards::RaiseGpi(int board, int index)
{
    auto raise = SimZarnBoardsLibrary().Get<int32_t (*)(int32_t, int32_t)>("zarnSimRaiseGpi");
    return raise && raise(board, index) == 1;
}

long long SimZarnBoards::GpoCount(int board, int index)
{
    auto count = SimZarnBoardsLibrary().Get<long long (*)(int32_t, int32_t)>("zarnSimGpoCount");
    return count ? count(board, index) : -1;
}

int32_t SimZarnBoards::DeckFrame(int board, int port)
{
    auto frame = SimZarnBoardsLibrary().Get<int32_t (*)(int32_t, int32_t)>("zarnSimDeckFrame");
    return frame ? frame(board, port) : -1;
}

int32_t SimZarnBoards::DeckMode(int board, int port)
{
    auto mode = SimZarnBoardsLibrary().Get<int32_t (*)(int32_t, int32_t)>("zarnSimDeckMode");
    return mode ? mode(board, port) : -1;
}

bool SimZarnBoards::SetDeckTimeCode(int board, int port, uint32_t word)
{
    auto set = SimZarnBoardsLibrary().Get<int32_t (*)(int32_t, int32_t, uint32_t)>("zarnSimSetDeckTimeCode");
    return set && set(board, port, word) == 1;
}

} // namespace orvia::test
