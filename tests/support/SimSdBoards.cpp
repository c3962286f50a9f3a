#include "support/SimSdBoards.h"

#include "platform/registry/RegistryStore.h"
#include "support/SimLibrary.h"
#include "support/TempDir.h"

namespace orvia::test {

namespace {

// The simulation the program loaded.
SimLibrary SimSdBoardsLibrary()
{
    return SimLibrary(SimSdBoards::Folder() + "/BlixBoardDCAL.so", "blixSim");
}

} // namespace

SimSdBoards::SimSdBoards(int boards, const QString& codes)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Simulated SD Boards"), boards);
    store.WriteProfileString(QStringLiteral("Settings"), QStringLiteral("SD Board Library Folder"),
                             QString::fromStdString(Folder()));
    store.WriteProfileString(QStringLiteral("Settings"), QStringLiteral("Simulated SD Board Product Codes"), codes);
}

SimSdBoards::~SimSdBoards()
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Simulated SD Boards"), 0);
    store.WriteProfileString(QStringLiteral("Settings"), QStringLiteral("SD Board Library Folder"), QString());
}

std::string SimSdBoards::Folder()
{
    return buildDir() + "/bin/sdboard";
}

bool SimSdBoards::Loaded()
{
    return SimSdBoardsLibrary().Loaded();
}

std::vector<std::string> SimSdBoards::Lines()
{
    return SimSdBoardsLibrary().Lines();
}

std::vector<std::string> SimSdBoards::LinesStartingWith(const std::string& prefix)
{
    return SimSdBoardsLibrary().LinesStartingWith(prefix);
}

void SimSdBoards::ClearRecord()
{
    SimSdBoardsLibrary().ClearRecord();
}

void SimSdBoards::Set(const char* key, long long value)
{
    SimSdBoardsLibrary().Set(key, value);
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

bool SimSdBoards::ChangeGpis(int board, uint32_t pins)
{
    auto change = SimSdBoardsLibrary().Get<int32_t (*)(int32_t, uint32_t)>("blixSimChangeGpis");
    return change && change(board, pins) != 0;
}

const uint32_t* SimSdBoards::Picture(int board)
{
    auto picture = SimSdBoardsLibrary().Get<const uint32_t* (*)(int32_t)>("blixSimPicture");
    return picture ? picture(board) : nullptr;
}

} // namespace orvia::test
