#include "output/external/ExternalLibrarySet.h"

#include "output/external/ExternalDeviceReservation.h"
#include "output/external/FrameBufferExternalCaller.h"
#include "output/external/FrameBufferExternalLibrary.h"
#include "output/external/StreamingVideoCaller.h"
#include "platform/log/Logger.h"

#include <algorithm>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

namespace orvia {

namespace {

constexpr const char* kLibrarySuffix = ".so";
constexpr size_t kLibrarySuffixLength = 3;
constexpr const char* kSearchLogChannel = "SplashScreen";

bool HasLibrarySuffix(const std::string& name)
{
    return name.size() > kLibrarySuffixLength &&
           ::strcasecmp(name.c_str() + name.size() - kLibrarySuffixLength, kLibrarySuffix) == 0;
}

std::vector<std::string> SortedEntries(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// The device flags of a library's output turned into the host's flags.
uint32_t HostFlagsOf(int32_t deviceFlags)
{
    const uint32_t f = static_cast<uint32_t>(deviceFlags);
    uint32_t host = CExternalLibrarySet::kHostAlways;
    if (f & 0x10000u)
        host |= CExternalLibrarySet::kHostFlag2;
    if (f & 0x1u)
        host |= CExternalLibrarySet::kHostMain;
    if (f & 0x2u)
        host |= CExternalLibrarySet::kHostDownstream;
    if (f & 0x4u)
        host |= CExternalLibrarySet::kHostFlag4;
    if (f & 0x8u)
        host |= CExternalLibrarySet::kHostFlag8;
    if (f & 0x10u)
        host |= CExternalLibrarySet::kHostFlag10;
    return host;
}

std::string ReservationName(const CFrameBufferExternalLibrary& library, int32_t local)
{
    return library.GetBaseName() + " " + std::to_string(local + 1);
}

} // namespace

CExternalLibrarySet::CExternalLibrarySet(std::string pluginsFolder) : m_folder(std::move(pluginsFolder)) {}

CExternalLibrarySet::~CExternalLibrarySet()
{
    ReleaseExternalDevices();
    UnloadExternalLibraries();
}

CFrameBufferExternalLibrary* CExternalLibrarySet::GetLibrary(size_t index) const
{
    return index < m_libraries.size() ? m_libraries[index].get() : nullptr;
}

bool CExternalLibrarySet::LoadExternalLibraries()
{
    if (m_searched)
        return true;
    SearchExternalLibraries(m_folder);
    BuildStreamingTable();
    m_searched = true;
    return true;
}

bool CExternalLibrarySet::SearchExternalLibraries(const std::string& folder)
{
    std::vector<std::pair<uint64_t, uint64_t>> searched;
    SearchFolder(folder, searched);
    return true;
}

void CExternalLibrarySet::SearchFolder(const std::string& folder, std::vector<std::pair<uint64_t, uint64_t>>& searched)
{
    struct stat info{};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return;
    const std::pair<uint64_t, uint64_t> id{info.st_dev, info.st_ino};
    if (std::find(searched.begin(), searched.end(), id) != searched.end()) {
        CLogger::Instance().Log(3, kSearchLogChannel, "%s was searched already: passed over", folder.c_str());
        return;
    }
    searched.push_back(id);
    for (const std::string& name : SortedEntries(folder)) {
        const std::string path = folder + "/" + name;
        struct stat entry{};
        if (::stat(path.c_str(), &entry) != 0)
            continue;
        if (S_ISDIR(entry.st_mode)) {
            SearchFolder(path, searched);
            continue;
        }
        if (!S_ISREG(entry.st_mode) || !HasLibrarySuffix(name))
            continue;
        int32_t hr = 0;
        auto library = std::make_unique<CFrameBufferExternalLibrary>(path, m_folder, &hr);
        if (hr == 0)
            m_libraries.push_back(std::move(library));
    }
}

void CExternalLibrarySet::BuildStreamingTable()
{
    int32_t k = 0;
    for (const auto& library : m_libraries) {
        const int32_t devices = library->GetStreamingVideoDeviceCount();
        for (int32_t d = 0; d < devices; ++d) {
            const int32_t streams = library->GetStreamingVideoCount(d);
            for (int32_t s = 0; s < streams; ++s) {
                CStreamingVideoCaller* stream = nullptr;
                if (library->GetStreamingVideoInterface(d, s, &stream) >= 0 && stream)
                    m_streams[k++] = stream;
            }
        }
    }
}

bool CExternalLibrarySet::UnloadExternalLibraries()
{
    if (m_unloadListener)
        m_unloadListener();
    m_streams.clear();
    // Devices first: a device must not outlive the library that made it.
    ReleaseExternalDevices();
    for (auto& library : m_libraries)
        library.reset();
    m_libraries.clear();
    m_searched = false;
    return true;
}

int32_t CExternalLibrarySet::GetExternalOutputCount()
{
    LoadExternalLibraries();
    int32_t total = 0;
    for (const auto& library : m_libraries)
        total += library->GetOutputCount();
    return total;
}

CFrameBufferExternalLibrary* CExternalLibrarySet::FindExternalOutput(int32_t n, int32_t* local) const
{
    if (n < 0)
        return nullptr;
    int32_t rest = n;
    for (const auto& library : m_libraries) {
        const int32_t count = library->GetOutputCount();
        if (rest < count) {
            if (local)
                *local = rest;
            return library.get();
        }
        rest -= count;
    }
    return nullptr;
}

QString CExternalLibrarySet::GetExternalOutputName(int32_t n) const
{
    int32_t local = 0;
    CFrameBufferExternalLibrary* library = FindExternalOutput(n, &local);
    return library ? QString::fromStdString(ReservationName(*library, local)) : QString();
}

uint32_t CExternalLibrarySet::GetExternalOutputFlags(int32_t n) const
{
    int32_t local = 0;
    CFrameBufferExternalLibrary* library = FindExternalOutput(n, &local);
    return library ? HostFlagsOf(library->GetOutputFlags(local)) : kHostAlways;
}

bool CExternalLibrarySet::IsCompanion(CFrameBufferExternalLibrary& library, int32_t local)
{
    if (local < 1 || local >= library.GetOutputCount())
        return false;
    const uint32_t before = static_cast<uint32_t>(library.GetOutputFlags(local - 1));
    const uint32_t after = static_cast<uint32_t>(library.GetOutputFlags(local));
    return (before & 0x3u) != 0 && (after & 0x2u) != 0 && (after & 0x1u) == 0;
}

int32_t CExternalLibrarySet::GetExternalCompanionOutput(int32_t n) const
{
    int32_t local = 0;
    CFrameBufferExternalLibrary* library = FindExternalOutput(n, &local);
    return library && IsCompanion(*library, local + 1) ? n + 1 : -1;
}

CFrameBufferExternalCaller* CExternalLibrarySet::OpenExternalDevice(int32_t n, bool downstream)
{
    if (auto found = m_devices.find(n); found != m_devices.end())
        return found->second.get();
    int32_t local = 0;
    CFrameBufferExternalLibrary* library = FindExternalOutput(n, &local);
    if (!library)
        return nullptr;
    std::string why;
    auto reservation = CExternalDeviceReservation::Reserve(ReservationName(*library, local), &why);
    if (!reservation)
        return nullptr;
    std::unique_ptr<CExternalDeviceReservation> companion;
    OrviaDevice* device = nullptr;
    if (downstream) {
        device = library->CreateDownstreamDevice(library->GetDownstreamDeviceIndex(local));
    } else {
        if (IsCompanion(*library, local + 1)) {
            companion = CExternalDeviceReservation::Reserve(ReservationName(*library, local + 1), &why);
            if (!companion)
                return nullptr;
        }
        device = library->CreateUpstreamDevice(library->GetUpstreamDeviceIndex(local));
    }
    if (!device || !device->fns) {
        if (device)
            CLogger::Instance().Log(7, "External", "%s gave a device without functions for output %d",
                                    library->GetPath().c_str(), local);
        return nullptr;
    }
    auto caller = std::make_unique<CFrameBufferExternalCaller>(*library, device, std::move(reservation),
                                                               std::move(companion));
    CFrameBufferExternalCaller* made = caller.get();
    m_devices[n] = std::move(caller);
    return made;
}

CFrameBufferExternalCaller* CExternalLibrarySet::GetExternalDevice(int32_t n) const
{
    const auto found = m_devices.find(n);
    return found == m_devices.end() ? nullptr : found->second.get();
}

bool CExternalLibrarySet::ReleaseExternalDevice(int32_t n)
{
    const auto found = m_devices.find(n);
    if (found == m_devices.end())
        return false;
    found->second->Close();
    m_devices.erase(found);
    return true;
}

void CExternalLibrarySet::ReleaseExternalDevices()
{
    for (auto& [number, caller] : m_devices)
        caller->Close();
    m_devices.clear();
}

bool CExternalLibrarySet::GetExternalBoardModel(int32_t n, int32_t* code) const
{
    CFrameBufferExternalCaller* device = GetExternalDevice(n);
    if (!device)
        return false;
    int32_t value = 0;
    const bool written = device->GetBoardModel(&value) != 0;
    if (code)
        *code = value;
    return written;
}

} // namespace orvia
