#include "support/SimHdBoards.h"

#include "platform/registry/RegistryStore.h"
#include "support/SimLibrary.h"
#include "support/TempDir.h"

namespace orvia::test {

namespace {

// The simulation the program loaded.
SimLibrary SimHdBoardsLibrary()
{
    return SimLibrary(SimHdBoards::Folder() + "/SolvaneHDD.so", "hdSim");
}

} // namespace

SimHdBoards::SimHdBoards(int boards)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Simulated HD Boards"), boards);
    store.WriteProfileString(QStringLiteral("Settings"), QStringLiteral("HD Board Library Folder"),
                             QString::fromStdString(Folder()));
}

SimHdBoards::~SimHdBoards()
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Simulated HD Boards"), 0);
    store.WriteProfileString(QStringLiteral("Settings"), QStringLiteral("HD Board Library Folder"), QString());
}

std::string SimHdBoards::Folder()
{
    return buildDir() + "/bin/hdboard";
}

bool SimHdBoards::Loaded()
{
    return SimHdBoardsLibrary().Loaded();
}

std::vector<std::string> SimHdBoards::Lines()
{
    return SimHdBoardsLibrary().Lines();
}

std::vector<std::string> SimHdBoards::LinesStartingWith(const std::string& prefix)
{
    return SimHdBoardsLibrary().LinesStartingWith(prefix);
}

void SimHdBoards::ClearRecord()
{
    SimHdBoardsLibrary().ClearRecord();
}

void SimHdBoards::Set(const char* key, long long value)
{
    SimHdBoardsLibrary().Set(key, value);
}

uint32_t SimHdBoards::Register(int board, int bar, uint32_t offset)
{
    auto read = SimHdBoardsLibrary().Get<uint32_t (*)(int32_t, int32_t, uint32_t)>("hdSimRegister");
    return read ? read(board, bar, offset) : 0;
}

void SimHdBoards::Poke(int board, int bar, uint32_t offset, uint32_t value)
{
    if (auto poke = SimHdBoardsLibrary().Get<void (*)(int32_t, int32_t, uint32_t, uint32_t)>("hdSimPokeRegister"))
        poke(board, bar, offset, value);
}

long long SimHdBoards::FramesWritten(int board)
{
    auto count = SimHdBoardsLibrary().Get<long long (*)(int32_t)>("hdSimFramesWritten");
    return count ? count(board) : -1;
}

long long SimHdBoards::FramesAired(int board)
{
    auto count = SimHdBoardsLibrary().Get<long long (*)(int32_t)>("hdSimFramesAired");
    return count ? count(board) : -1;
}

long long SimHdBoards::LateFrames(int board)
{
    auto count = SimHdBoardsLibrary().Get<long long (*)(int32_t)>("hdSimLateFrames");
    return count ? count(board) : -1;
}

void SimHdBoards::SetInputs(int board, uint32_t inputs)
{
    if (auto set = SimHdBoardsLibrary().Get<void (*)(int32_t, uint32_t)>("hdSimSetInputs"))
        set(board, inputs);
}

uint32_t SimHdBoards::GpioState(int board)
{
    auto state = SimHdBoardsLibrary().Get<uint32_t (*)(int32_t)>("hdSimGpioState");
    return state ? state(board) : 0;
}

uint32_t SimHdBoards::GpoLevels(int board)
{
    auto levels = SimHdBoardsLibrary().Get<uint32_t (*)(int32_t)>("hdSimGpoLevels");
    return levels ? levels(board) : 0;
}

} // namespace orvia::test
