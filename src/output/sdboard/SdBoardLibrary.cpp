#include "output/sdboard/SdBoardLibrary.h"

#include "platform/library/CheckedLibrary.h"
#include "platform/log/Logger.h"
#include "platform/paths/PathService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"

#include <sys/stat.h>

#include <QString>
#include <QStringList>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace orvia {

namespace {

constexpr const char* kSdSettingsSection = "Settings";
constexpr const char* kSdDefaultDriverList = "/proc/modules";
constexpr const char* kSdSimulatedFolder = "sdboard";
constexpr const char* kSdSimulatedDriverList = "modules";
constexpr const char* kSdDriverNames[] = {"tmman", "pelmarlmem"};
constexpr int32_t kSdDefaultProductCode = 2048;
// The simulated library's own settings entry.
using SdSimSetFn = void (*)(const char* key, long long value);
using SdSimSetTextFn = void (*)(const char* key, const char* value);

bool SdFileExists(const std::string& path)
{
    struct stat info = {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string SdJoin(const std::string& folder, const char* name)
{
    if (folder.empty())
        return {};
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

void SdSplash(int32_t level, const std::string& text)
{
    CLogger::Instance().LogToChannel(text, "SplashScreen", level);
}

} // namespace

SdBoardSettings SdBoardSettings::Read()
{
    const CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    SdBoardSettings settings;
    settings.programFolder = CLogger::ProgramFolder();
    settings.libraryFolder = store.GetProfileString(kSdSettingsSection, "SD Board Library Folder").toStdString();
    settings.driverList = store.GetProfileString(kSdSettingsSection, "SD Board Driver List").toStdString();
    settings.simulatedBoards = std::clamp(store.GetProfileInt(kSdSettingsSection, "Simulated SD Boards", 0), 0,
                                          CSdBoardLibrary::kMaxSimulatedBoards);
    const QStringList codes =
        store.GetProfileString(kSdSettingsSection, "Simulated SD Board Product Codes").split(QLatin1Char(','));
    for (const QString& code : codes) {
        bool number = false;
        const int32_t value = code.trimmed().toInt(&number);
        if (number)
            settings.simulatedProductCodes.push_back(value);
    }
    return settings;
}

std::string SdBoardSettings::SecondFolder() const
{
    if (!libraryFolder.empty())
        return libraryFolder;
    return simulatedBoards > 0 ? SdJoin(programFolder, kSdSimulatedFolder) : std::string();
}

std::string SdBoardSettings::DriverListPath() const
{
    if (!driverList.empty())
        return driverList;
    if (simulatedBoards > 0)
        return SdJoin(SecondFolder(), kSdSimulatedDriverList);
    return kSdDefaultDriverList;
}

CSdBoardLibrary& CSdBoardLibrary::Process()
{
    static CSdBoardLibrary library;
    return library;
}

bool CSdBoardLibrary::CheckBoardDrivers(const std::string& listPath)
{
    std::ifstream list(listPath);
    if (!list)
        return false;
    bool seen[std::size(kSdDriverNames)] = {};
    std::string line;
    while (std::getline(list, line)) {
        std::istringstream words(line);
        std::string name;
        words >> name;
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        for (size_t i = 0; i < std::size(kSdDriverNames); ++i)
            seen[i] = seen[i] || name == kSdDriverNames[i];
        if (std::all_of(std::begin(seen), std::end(seen), [](bool s) { return s; }))
            return true;
    }
    return false;
}

int32_t CSdBoardLibrary::Acquire(const SdBoardSettings& settings)
{
    int32_t result = kLoaded;
    if (!IsLoaded())
        result = Load(settings);
    std::lock_guard lock(m_stateLock);
    ++m_channels;
    return result;
}

void CSdBoardLibrary::Release()
{
    {
        std::lock_guard lock(m_stateLock);
        if (m_channels > 0 && --m_channels > 0)
            return;
    }
    Unload();
}

bool CSdBoardLibrary::IsLoaded() const
{
    std::lock_guard lock(m_stateLock);
    return m_library != nullptr;
}

int32_t CSdBoardLibrary::BoardCount() const
{
    return IsLoaded() ? m_entries.BoardCount() : 0;
}

int32_t CSdBoardLibrary::CountBoards(const SdBoardSettings& settings)
{
    if (IsLoaded())
        return BoardCount();
    if (Load(settings) != kLoaded)
        return 0;
    const int32_t count = BoardCount();
    bool unused = false;
    {
        std::lock_guard lock(m_stateLock);
        unused = m_channels == 0;
    }
    if (unused)
        Unload();
    return count;
}

int32_t CSdBoardLibrary::Load(const SdBoardSettings& settings)
{
    if (!CheckBoardDrivers(settings.DriverListPath())) {
        SdSplash(3, "TriMedia or PelmarLMem drivers not found");
        return kDriversMissing;
    }
    std::string folder = settings.programFolder;
    std::string path = SdJoin(folder, kLibraryName);
    if (!SdFileExists(path)) {
        folder = settings.SecondFolder();
        path = SdJoin(folder, kLibraryName);
    }
    if (!SdFileExists(path)) {
        SdSplash(3, "VIZBlix DLL not found");
        return kLibraryMissing;
    }
    CCheckedLibrary::Failure failure = CCheckedLibrary::Failure::None;
    std::string error;
    std::unique_ptr<CCheckedLibrary> library =
        CCheckedLibrary::Open(path, folder, "SD board library folder", &failure, &error);
    if (!library) {
        SdSplash(3, path + " not loaded: error " + error);
        return kNotLoadable;
    }
    std::lock_guard lock(m_stateLock);
    m_library = std::move(library);
    m_entries.Clear();
    m_programFolder = settings.programFolder;
    m_libraryFolder = settings.SecondFolder();
    if (settings.simulatedBoards > 0)
        ConfigureSimulation(settings);
    m_entries.SetEntryAt(0, m_library->Symbol(CSdBoardEntries::kNames[0]));
    if (m_entries.Entries().getNumBoards == nullptr || m_entries.Entries().getNumBoards() == 0) {
        SdSplash(3, "No SD boards found");
        m_entries.Clear();
        m_library.reset();
        return kNotLoadable;
    }
    for (int32_t i = 1; i < CSdBoardEntries::kEntryCount; ++i)
        m_entries.SetEntryAt(i, m_library->Symbol(CSdBoardEntries::kNames[i]));
    SdSplash(1, m_library->Path() + " loaded successfully");
    return kLoaded;
}

void CSdBoardLibrary::ConfigureSimulation(const SdBoardSettings& settings) const
{
    auto set = reinterpret_cast<SdSimSetFn>(m_library->Symbol("blixSimSet"));
    if (!set) {
        SdSplash(7, "The SD board library in " + m_libraryFolder + " is not the simulated one: its boards stay its own");
        return;
    }
    set("boards", settings.simulatedBoards);
    for (int32_t board = 0; board < settings.simulatedBoards; ++board) {
        const size_t index = static_cast<size_t>(board);
        const int32_t code = index < settings.simulatedProductCodes.size() ? settings.simulatedProductCodes[index]
                                                                           : kSdDefaultProductCode;
        const std::string key = "product" + std::to_string(board);
        set(key.c_str(), code);
    }
    // The simulated boards read their transfer files where this machine
    // keeps the system drive.
    if (auto setText = reinterpret_cast<SdSimSetTextFn>(m_library->Symbol("blixSimSetText"))) {
        const std::string drive = orvia::ServiceOrDefault<PathService>().ToLocal(QStringLiteral("C:\\"));
        setText("drive", drive.c_str());
    }
}

void CSdBoardLibrary::Unload()
{
    std::lock_guard lock(m_stateLock);
    m_entries.Clear();
    m_library.reset();
}

} // namespace orvia
