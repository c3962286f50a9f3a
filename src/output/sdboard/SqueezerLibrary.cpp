#include "output/sdboard/SqueezerLibrary.h"

#include "platform/library/CheckedLibrary.h"
#include "platform/log/Logger.h"
#include "platform/registry/RegistryStore.h"

#include <algorithm>

namespace orvia {

namespace {

constexpr const char* kSqueezerSection = "Settings";
constexpr const char* kSqueezerSetting = "Squeezer Library";
constexpr const char* kSqueezerRequired[] = {"SqueezerCreateEffects", "SqueezerAddEffect",    "SqueezerAddFields",
                                             "SqueezerSendEffects",   "SqueezerDeleteEffects", "SqueezerReset",
                                             "SqueezerSendAField",    "SqueezerGetInfo",      "SqueezerRFXResume"};

std::string SqueezerJoin(const std::string& folder, const std::string& name)
{
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

} // namespace

const char* const SqueezerLibrary::kEntryNames[kEntryCount] = {
    "SqueezerCreateEffects", "SqueezerAddEffect",  "SqueezerAddFields",  "SqueezerSendEffects",
    "SqueezerDeleteEffects", "SqueezerReset",      "SqueezerReadRegister", "SqueezerWriteRegister",
    "",                      "SqueezerGetInfo",    "SqueezerSendAField", "",
    "SqueezerRFXCancel",     "SqueezerRFXResume",  "SqueezerSetMode",    "SqueezerGetMode",
    "SqueezerTimecode",      "SqueezerClipping",   "SqueezerBorders",    "SqueezerCapability",
    "SqueezerGetTimecode",   "SqueezerResume"};

SqueezerLibrary::SqueezerLibrary(std::string folder, std::string fileName)
    : m_folder(folder.empty() ? CLogger::ProgramFolder() : std::move(folder)),
      m_fileName(fileName.empty() ? ConfiguredFileName() : std::move(fileName))
{
    Reset();
}

SqueezerLibrary::~SqueezerLibrary()
{
    Unload();
}

std::string SqueezerLibrary::ConfiguredFileName()
{
    return orvia::ServiceOrDefault<CRegistryStore>()
        .GetProfileString(kSqueezerSection, kSqueezerSetting, QString::fromLatin1(kDefaultFileName))
        .toStdString();
}

void SqueezerLibrary::Reset()
{
    m_entries.fill(nullptr);
    m_library.reset();
    m_loaded = false;
}

bool SqueezerLibrary::Load()
{
    if (m_loaded)
        return true;
    // A bare file name only: the library comes from the program folder.
    if (m_fileName.empty() || m_fileName.find('/') != std::string::npos)
        return false;
    CCheckedLibrary::Failure failure = CCheckedLibrary::Failure::None;
    std::string error;
    m_library = CCheckedLibrary::Open(SqueezerJoin(m_folder, m_fileName), m_folder, "program folder", &failure, &error);
    if (!m_library) {
        CLogger::Instance().Log(3, "Main", "Squeezer library not loaded: %s", error.c_str());
        return false;
    }
    ++m_loadCount;
    for (int32_t i = 0; i < kEntryCount; ++i)
        m_entries[static_cast<size_t>(i)] = *kEntryNames[i] ? m_library->Symbol(kEntryNames[i]) : nullptr;
    const bool complete = std::all_of(std::begin(kSqueezerRequired), std::end(kSqueezerRequired),
                                      [this](const char* name) { return m_library->Symbol(name) != nullptr; });
    if (!complete) {
        m_entries.fill(nullptr);
        m_library.reset();
        return false;
    }
    m_loaded = true;
    return true;
}

void SqueezerLibrary::Unload()
{
    if (!m_library)
        return;
    m_entries.fill(nullptr);
    m_library.reset();
}

} // namespace orvia
