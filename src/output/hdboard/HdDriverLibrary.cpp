#include "output/hdboard/HdDriverLibrary.h"

#include "platform/library/CheckedLibrary.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"

#include <sys/stat.h>

#include <algorithm>

namespace orvia {

namespace {

constexpr const char* kHdSettingsSection = "Settings";
constexpr const char* kHdSimulatedFolder = "hdboard";
// The simulated driver's own settings entry.
using HdSimSetFn = void (*)(const char* key, long long value);

bool HdFileExists(const std::string& path)
{
    struct stat info = {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void HdSplash(int32_t level, const std::string& text)
{
    CLogger::Instance().LogToChannel(text, "SplashScreen", level);
}

bool ValidHdBoard(int32_t board)
{
    return board >= 0 && board < CHdDriverLibrary::kMaxBoards;
}

} // namespace

std::string JoinHdPath(const std::string& folder, const char* name)
{
    if (folder.empty())
        return {};
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

HdDriverSettings HdDriverSettings::Read()
{
    const CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    HdDriverSettings settings;
    settings.programFolder = CLogger::ProgramFolder();
    settings.libraryFolder = store.GetProfileString(kHdSettingsSection, "HD Board Library Folder").toStdString();
    settings.simulatedBoards = std::clamp(store.GetProfileInt(kHdSettingsSection, "Simulated HD Boards", 0), 0,
                                          CHdDriverLibrary::kMaxSimulatedBoards);
    return settings;
}

std::string HdDriverSettings::SecondFolder() const
{
    if (!libraryFolder.empty())
        return libraryFolder;
    return simulatedBoards > 0 ? JoinHdPath(programFolder, kHdSimulatedFolder) : std::string();
}

CHdDriverLibrary& CHdDriverLibrary::Process()
{
    static CHdDriverLibrary library;
    return library;
}

int32_t CHdDriverLibrary::Acquire(const HdDriverSettings& settings)
{
    int32_t result = kLoaded;
    if (!IsLoaded())
        result = Load(settings);
    std::lock_guard lock(m_stateLock);
    ++m_users;
    return result;
}

void CHdDriverLibrary::Release()
{
    {
        std::lock_guard lock(m_stateLock);
        if (m_users > 0 && --m_users > 0)
            return;
    }
    Unload();
}

bool CHdDriverLibrary::IsLoaded() const
{
    std::lock_guard lock(m_stateLock);
    return m_library != nullptr;
}

std::string CHdDriverLibrary::ProgramFolder() const
{
    std::lock_guard lock(m_stateLock);
    return m_programFolder.empty() ? CLogger::ProgramFolder() : m_programFolder;
}

std::string CHdDriverLibrary::SettingsKey(const HdDriverSettings& settings)
{
    return settings.programFolder + "|" + settings.libraryFolder + "|" + std::to_string(settings.simulatedBoards);
}

int32_t CHdDriverLibrary::CountBoards(const HdDriverSettings& settings)
{
    const std::string key = SettingsKey(settings);
    {
        std::lock_guard lock(m_stateLock);
        if (m_boardCount >= 0 && m_countKey == key)
            return m_boardCount;
    }
    int32_t count = 0;
    if (IsLoaded()) {
        count = m_entries.CountCards();
    } else if (Load(settings) == kLoaded) {
        count = m_entries.CountCards();
        bool unused = false;
        {
            std::lock_guard lock(m_stateLock);
            unused = m_users == 0;
        }
        if (unused)
            Unload();
    }
    std::lock_guard lock(m_stateLock);
    m_boardCount = std::clamp(count, 0, kMaxBoards);
    m_countKey = key;
    return m_boardCount;
}

int32_t CHdDriverLibrary::Load(const HdDriverSettings& settings)
{
    std::string folder = settings.programFolder;
    std::string path = JoinHdPath(folder, kLibraryName);
    if (!HdFileExists(path)) {
        folder = settings.SecondFolder();
        path = JoinHdPath(folder, kLibraryName);
    }
    if (!HdFileExists(path))
        return kLibraryMissing;
    CCheckedLibrary::Failure failure = CCheckedLibrary::Failure::None;
    std::string error;
    std::unique_ptr<CCheckedLibrary> library =
        CCheckedLibrary::Open(path, folder, "HD board library folder", &failure, &error);
    if (!library) {
        const QString text = QStringLiteral("CFrameBufferSolvaneHD::LoadSolvaneLib()(): File not found: %1 ")
                                 .arg(QString::fromStdString(path));
        CLogger::Instance().Log(7, "SolvaneHD", "%s (%s)", qPrintable(text), error.c_str());
        PromptRequest request;
        request.text = text;
        request.icon = PromptIcon::Warning;
        orvia::ServiceOrDefault<PromptService>().Prompt(request);
        return kNotLoadable;
    }
    std::lock_guard lock(m_stateLock);
    m_library = std::move(library);
    m_programFolder = settings.programFolder;
    m_entries.Clear();
    for (int32_t i = 0; i < CHdDriverEntries::kEntryCount; ++i)
        m_entries.Set(static_cast<CHdDriverEntries::Entry>(i), m_library->Symbol(CHdDriverEntries::kNames[i]));
    if (settings.simulatedBoards > 0)
        ConfigureSimulation(settings);
    HdSplash(1, m_library->Path() + " loaded successfully");
    return kLoaded;
}

void CHdDriverLibrary::ConfigureSimulation(const HdDriverSettings& settings) const
{
    auto set = reinterpret_cast<HdSimSetFn>(m_library->Symbol("hdSimSet"));
    if (!set) {
        HdSplash(7, "The HD board driver " + m_library->Path() + " is not the simulated one: its boards stay its own");
        return;
    }
    set("boards", settings.simulatedBoards);
}

void CHdDriverLibrary::Unload()
{
    std::lock_guard lock(m_stateLock);
    m_entries.Clear();
    m_library.reset();
}

bool CHdDriverLibrary::Own(int32_t board, IHdBoardOwner* owner)
{
    if (!ValidHdBoard(board))
        return false;
    std::lock_guard lock(m_ownerLock);
    m_owners[static_cast<size_t>(board)] = owner;
    return true;
}

IHdBoardOwner* CHdDriverLibrary::Owner(int32_t board) const
{
    if (!ValidHdBoard(board))
        return nullptr;
    std::lock_guard lock(m_ownerLock);
    return m_owners[static_cast<size_t>(board)];
}

std::vector<int32_t> CHdDriverLibrary::OwnedBoards() const
{
    std::vector<int32_t> boards;
    std::lock_guard lock(m_ownerLock);
    for (int32_t board = 0; board < kMaxBoards; ++board)
        if (m_owners[static_cast<size_t>(board)])
            boards.push_back(board);
    return boards;
}

void CHdDriverLibrary::ResetLastFrame(int32_t board)
{
    if (!ValidHdBoard(board))
        return;
    std::lock_guard lock(m_ownerLock);
    m_lastFrames[static_cast<size_t>(board)] = -1;
}

void CHdDriverLibrary::Dispatch(int32_t kind, int32_t board, int32_t frame)
{
    if (!ValidHdBoard(board)) {
        CLogger::Instance().Log(7, "SolvaneHD", "Notification %d for board %d, which no output has", kind, board);
        return;
    }
    if (kind != SOLVANEHD_NOTIFY_FRAME_ON_AIR) {
        CLogger::Instance().Log(3, "SolvaneHD", "Board %d notification of kind %d ignored", board, kind);
        return;
    }
    if (frame == -1)
        return;
    // The owner hears it under the lock, so that it cannot go meanwhile.
    std::lock_guard lock(m_ownerLock);
    int32_t& last = m_lastFrames[static_cast<size_t>(board)];
    const int32_t previous = last;
    last = frame;
    if (IHdBoardOwner* owner = m_owners[static_cast<size_t>(board)])
        owner->OnFrameNotified(previous, frame);
}

void CHdDriverLibrary::Notify(int32_t kind, int32_t board, int32_t frame)
{
    Process().Dispatch(kind, board, frame);
}

} // namespace orvia
