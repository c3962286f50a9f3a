#include "mainframe/MixerEffectsLibrary.h"

#include "mainframe/sdmixer/SDMixerAbi.h"
#include "platform/library/CheckedLibrary.h"
#include "platform/log/Logger.h"
#include "platform/registry/RegistryStore.h"

#include <cstring>

namespace orvia {

static_assert(sizeof(SDMixFieldRecord) == sizeof(OrviaSDMixerField), "the port's field record is the library's");
static_assert(std::tuple_size<SDMixEffectHeader>::value == ORVIA_SDMIXER_HEADER_WORDS,
              "the port's effect header is the library's");
static_assert(ISDMixerLibrary::kOutOfMemory == ORVIA_SDMIXER_OUT_OF_MEMORY, "one out-of-memory answer");

const char* const CMixerEffectsLibrary::kEntryNames[kEntryCount] = {
    "SDMixerCreateEffects", "SDMixerAddEffect",    "SDMixerAddFields", "SDMixerSendEffects", "SDMixerDeleteEffects",
    "SDMixerReset",         "SDMixerReadRegister", "SDMixerWriteRegister", "SDMixerTimeCode", "SDMixerSchedule",
    "SDMixerCancel",        "SDMixerResume",       "SDMixerPause",     "SDMixerCapability",
};

namespace {

constexpr const char* kMixerSettingsSection = "Settings";
constexpr const char* kMixerLibraryDefault = "OrviaSDMixer.so";
constexpr const char* kSimulatedMixerFolder = "sdmixer";

class CheckedMixerModule : public CMixerEffectsLibrary::IModule
{
public:
    explicit CheckedMixerModule(std::unique_ptr<CCheckedLibrary> library) : m_library(std::move(library)) {}
    void* Symbol(const char* name) const override { return m_library->Symbol(name); }
    std::string Path() const override { return m_library->Path(); }

private:
    std::unique_ptr<CCheckedLibrary> m_library;
};

std::string JoinMixerPath(const std::string& folder, const std::string& name)
{
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

} // namespace

CMixerEffectsLibrary::CMixerEffectsLibrary(ModuleOpener opener, int32_t enabled)
    : m_opener(std::move(opener)), m_enabled(enabled)
{
}

CMixerEffectsLibrary::~CMixerEffectsLibrary() = default;

CMixerEffectsLibrary::ModuleOpener CMixerEffectsLibrary::FromSettings()
{
    return [](std::string* error) -> std::unique_ptr<IModule> {
        const CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
        const std::string program = CLogger::ProgramFolder();
        const bool simulated = store.GetProfileInt(kMixerSettingsSection, "Simulated SD Mixer", 0) != 0;
        std::string folder;
        std::string name = kMixerLibraryDefault;
        if (simulated) {
            folder = JoinMixerPath(program, kSimulatedMixerFolder);
        } else {
            folder = JoinMixerPath(program, "Plugins");
            const QString setting = store.GetProfileString(kMixerSettingsSection, "SD Mixer Library").trimmed();
            if (!setting.isEmpty())
                name = setting.toStdString();
        }
        // A file name only: the library comes from its one folder.
        if (name.find('/') != std::string::npos) {
            *error = "the SD mixer library must be a file name in the plug-in folder: " + name;
            return nullptr;
        }
        CCheckedLibrary::Failure failure = CCheckedLibrary::Failure::None;
        std::unique_ptr<CCheckedLibrary> library =
            CCheckedLibrary::Open(JoinMixerPath(folder, name), folder, simulated ? "simulated SD mixer folder"
                                                                                 : "plug-in folder",
                                  &failure, error);
        if (!library)
            return nullptr;
        return std::make_unique<CheckedMixerModule>(std::move(library));
    };
}

int32_t CMixerEffectsLibrary::EnabledFromSettings()
{
    return orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(kMixerSettingsSection, "SD Mixer Enabled", 1);
}

bool CMixerEffectsLibrary::Load()
{
    if (m_loaded.load())
        return true;
    std::lock_guard lock(m_loadLock);
    if (m_loaded.load())
        return true;
    std::string error;
    std::unique_ptr<IModule> module = m_opener ? m_opener(&error) : nullptr;
    if (!module) {
        CLogger::Instance().Log(7, "Main", "The SD mixer library cannot be loaded: %s", error.c_str());
        return false;
    }
    void* entries[kEntryCount] = {};
    for (int i = 0; i < kEntryCount; ++i) {
        entries[i] = module->Symbol(kEntryNames[i]);
        if (i < kRequiredEntries && !entries[i]) {
            CLogger::Instance().Log(7, "Main", "The SD mixer library %s lacks %s: not used", module->Path().c_str(),
                                    kEntryNames[i]);
            return false; // the module goes, freeing the library
        }
    }
    std::memcpy(m_entries, entries, sizeof(m_entries));
    m_module = std::move(module);
    m_loaded.store(true);
    CLogger::Instance().Log(1, "Main", "SD mixer library %s loaded", m_module->Path().c_str());
    return true;
}

int32_t CMixerEffectsLibrary::CreateEffects(const SDMixEffectHeader& header, Handle* effects)
{
    auto create = EntryAs<SDMixerCreateEffectsFn>(kCreateEffects);
    if (!create)
        return 0;
    m_lastHeader = header;
    return create(effects, m_lastHeader.data());
}

int32_t CMixerEffectsLibrary::AddEffect(Handle effects, uint32_t effectId)
{
    auto add = EntryAs<SDMixerAddEffectFn>(kAddEffect);
    return add ? add(effects, static_cast<int32_t>(effectId)) : 0;
}

int32_t CMixerEffectsLibrary::AddFields(Handle effects, int32_t first, int32_t count, const SDMixFieldRecord* fields)
{
    auto add = EntryAs<SDMixerAddFieldsFn>(kAddFields);
    return add ? add(effects, first, count, reinterpret_cast<const OrviaSDMixerField*>(fields)) : 0;
}

int32_t CMixerEffectsLibrary::SendEffects(Handle effects)
{
    auto send = EntryAs<SDMixerSendEffectsFn>(kSendEffects);
    return send ? send(effects) : 0;
}

int32_t CMixerEffectsLibrary::DeleteEffects(Handle effects)
{
    auto remove = EntryAs<SDMixerDeleteEffectsFn>(kDeleteEffects);
    return remove ? remove(effects) : 0;
}

int32_t CMixerEffectsLibrary::Schedule(uint32_t value)
{
    auto schedule = EntryAs<SDMixerScheduleFn>(kSchedule);
    return schedule ? schedule(value) : kScheduleMissing;
}

int32_t CMixerEffectsLibrary::ReadRegister(int32_t number, uint32_t* value)
{
    auto read = EntryAs<SDMixerReadRegisterFn>(kReadRegister);
    return read ? read(number, value) : 0;
}

int32_t CMixerEffectsLibrary::GetInputBit(int32_t input, bool* bit)
{
    if (!bit)
        return kNullOutput;
    if (input < 0 || input > kLastInput)
        return kBadArgument;
    uint32_t value = 0;
    ReadRegister(0, &value); // the read's answer is not looked at
    *bit = ((value >> input) & 1u) != 0;
    return 0;
}

int32_t CMixerEffectsLibrary::GetControlBit(int32_t reg, bool* bit)
{
    if (!bit)
        return kBadArgument;
    auto read = EntryAs<SDMixerReadRegisterFn>(kReadRegister);
    if (!read) {
        *bit = false;
        return 0;
    }
    uint32_t value = 0;
    const int32_t result = read(reg, &value);
    if (result == 0)
        *bit = ((value >> kControlBit) & 1u) != 0;
    return result;
}

bool CMixerEffectsLibrary::HasCapability(Entry entry, const char* name)
{
    auto capability = EntryAs<SDMixerCapabilityFn>(kCapability);
    return m_enabled.load() != 0 && m_entries[entry] && capability && capability(name) != 0;
}

bool CMixerEffectsLibrary::CanPause()
{
    return HasCapability(kPause, kPauseCapability);
}

bool CMixerEffectsLibrary::CanSchedule()
{
    return HasCapability(kSchedule, kScheduleCapability);
}

int32_t CMixerEffectsLibrary::Capability(const char* name)
{
    if (!name)
        return 0;
    if (std::strcmp(name, kPauseCapability) == 0)
        return CanPause() ? 1 : 0;
    if (std::strcmp(name, kScheduleCapability) == 0)
        return CanSchedule() ? 1 : 0;
    auto capability = EntryAs<SDMixerCapabilityFn>(kCapability);
    return capability ? capability(name) : 0;
}

} // namespace orvia
