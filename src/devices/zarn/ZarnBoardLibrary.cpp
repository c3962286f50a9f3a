#include "devices/zarn/ZarnBoardLibrary.h"

#include "platform/library/CheckedLibrary.h"
#include "platform/log/Logger.h"
#include "platform/registry/RegistryStore.h"

#include <algorithm>

namespace orvia::devices {

namespace {

constexpr const char* kZarnSettingsSection = "Settings";
constexpr const char* kZarnFolderName = "Zarn board library folder";
constexpr const char* kZarnChannel = "Main";
constexpr int32_t kZarnErrorLevel = 7;
using ZarnSimSetFn = void (*)(const char* key, long long value);

std::string ZarnLibraryPath(const std::string& folder)
{
    if (folder.empty())
        return {};
    return folder.back() == '/' ? folder + CZarnBoardLibrary::kLibraryName
                                : folder + "/" + CZarnBoardLibrary::kLibraryName;
}

std::unique_ptr<CCheckedLibrary> OpenZarnLibrary(const ZarnBoardSettings& settings, bool logFailure)
{
    if (settings.libraryFolder.empty())
        return nullptr;
    CCheckedLibrary::Failure failure = CCheckedLibrary::Failure::None;
    std::string error;
    std::unique_ptr<CCheckedLibrary> library = CCheckedLibrary::Open(
        ZarnLibraryPath(settings.libraryFolder), settings.libraryFolder, kZarnFolderName, &failure, &error);
    if (!library && logFailure)
        CLogger::Instance().Log(kZarnErrorLevel, kZarnChannel, "The Zarn board library is not loaded: %s",
                                error.c_str());
    return library;
}

template <typename Fn>
void BindEntry(const CCheckedLibrary& library, const char* name, Fn* entry)
{
    *entry = reinterpret_cast<Fn>(library.Symbol(name));
    if (!*entry)
        CLogger::Instance().Log(kZarnErrorLevel, kZarnChannel, "The Zarn board library %s has no entry %s",
                                library.Path().c_str(), name);
}

template <typename Fn, typename... Args>
int32_t CallEntry(Fn entry, Args... args)
{
    return entry ? entry(args...) : CZarnBoardLibrary::kMissingEntry;
}

} // namespace

struct CZarnBoardLibrary::Entries
{
    VardoSetEventFuncFn setEventFunc = nullptr;
    VardoBdInitFn bdInit = nullptr;
    VardoGetInfoFn getInfo = nullptr;
    VardoGetUartDevFn getUartDev = nullptr;
    VardoGetGpiDevFn getGpiDev = nullptr;
    VardoDevConnectFn devConnect = nullptr;
    VardoInitDevFn initDev = nullptr;
    VardoGpiInitFn gpiInit = nullptr;
    VardoDevDisconnectFn devDisconnect = nullptr;
    VardoDDRComFn ddrCom = nullptr;
    VardoDDRComAtFn ddrComAt = nullptr;
    VardoGetDDRStatFn getDdrStat = nullptr;
    VardoGpiComFn gpiCom = nullptr;
    VardoGpiInputFn gpiInput = nullptr;
    VardoTCGetInfoFn tcGetInfo = nullptr;
    VardoTCConnectFn tcConnect = nullptr;
    VardoTCInitFn tcInit = nullptr;
    VardoTCDisconnectFn tcDisconnect = nullptr;
    VardoUnmapFn unmap = nullptr;
};

ZarnBoardSettings ZarnBoardSettings::Read()
{
    const CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    ZarnBoardSettings settings;
    settings.libraryFolder =
        store.GetProfileString(kZarnSettingsSection, "Zarn Board Library Folder").trimmed().toStdString();
    settings.simulatedBoards =
        std::clamp(store.GetProfileInt(kZarnSettingsSection, "Simulated Zarn Boards", 0), 0, ZARN_MAX_BOARDS);
    return settings;
}

CZarnBoardLibrary::CZarnBoardLibrary() : m_entries(std::make_unique<Entries>()) {}

CZarnBoardLibrary::~CZarnBoardLibrary() = default;

bool CZarnBoardLibrary::CanLoad(const ZarnBoardSettings& settings)
{
    return OpenZarnLibrary(settings, true) != nullptr;
}

bool CZarnBoardLibrary::Load(const ZarnBoardSettings& settings, VardoEventFn setEvent, void* context)
{
    if (m_library)
        return true;
    m_library = OpenZarnLibrary(settings, true);
    if (!m_library)
        return false;
    Entries& e = *m_entries;
    const CCheckedLibrary& lib = *m_library;
    BindEntry(lib, "VardoSetEventFunc", &e.setEventFunc);
    BindEntry(lib, "VardoBdInit", &e.bdInit);
    BindEntry(lib, "VardoGetInfo", &e.getInfo);
    BindEntry(lib, "VardoGetUartDev", &e.getUartDev);
    BindEntry(lib, "VardoGetGpiDev", &e.getGpiDev);
    BindEntry(lib, "VardoDevConnect", &e.devConnect);
    BindEntry(lib, "VardoInitDev", &e.initDev);
    BindEntry(lib, "VardoGpiInit", &e.gpiInit);
    BindEntry(lib, "VardoDevDisconnect", &e.devDisconnect);
    BindEntry(lib, "VardoDDRCom", &e.ddrCom);
    BindEntry(lib, "VardoDDRComAt", &e.ddrComAt);
    BindEntry(lib, "VardoGetDDRStat", &e.getDdrStat);
    BindEntry(lib, "VardoGpiCom", &e.gpiCom);
    BindEntry(lib, "VardoGpiInput", &e.gpiInput);
    BindEntry(lib, "VardoTCGetInfo", &e.tcGetInfo);
    BindEntry(lib, "VardoTCConnect", &e.tcConnect);
    BindEntry(lib, "VardoTCInit", &e.tcInit);
    BindEntry(lib, "VardoTCDisconnect", &e.tcDisconnect);
    BindEntry(lib, "VardoUnmap", &e.unmap);
    CallEntry(e.setEventFunc, setEvent, context);
    if (auto simulate = reinterpret_cast<ZarnSimSetFn>(lib.Symbol("zarnSimSet")))
        simulate("boards", settings.simulatedBoards);
    CLogger::Instance().Log(1, kZarnChannel, "%s loaded", lib.Path().c_str());
    return true;
}

void CZarnBoardLibrary::Unload()
{
    if (m_library)
        CallEntry(m_entries->setEventFunc, static_cast<VardoEventFn>(nullptr), static_cast<void*>(nullptr));
    *m_entries = Entries{};
    m_library.reset();
}

int32_t CZarnBoardLibrary::BdInit(int32_t board, ZarnBoardRecord* info) const
{
    return CallEntry(m_entries->bdInit, board, info);
}

int32_t CZarnBoardLibrary::GetInfo(int32_t board, ZarnBoardRecord* info) const
{
    return CallEntry(m_entries->getInfo, board, info);
}

int32_t CZarnBoardLibrary::GetUartDev(int32_t board, int32_t port, int32_t* deviceId) const
{
    return CallEntry(m_entries->getUartDev, board, port, deviceId);
}

int32_t CZarnBoardLibrary::GetGpiDev(int32_t board, int32_t channel, int32_t* gpiId) const
{
    return CallEntry(m_entries->getGpiDev, board, channel, gpiId);
}

int32_t CZarnBoardLibrary::DevConnect(int32_t id, int32_t* handle) const
{
    return CallEntry(m_entries->devConnect, id, handle);
}

int32_t CZarnBoardLibrary::InitDev(int32_t handle, int32_t deviceId, const ZarnPortRecord& port) const
{
    return CallEntry(m_entries->initDev, handle, deviceId, &port);
}

int32_t CZarnBoardLibrary::GpiInit(int32_t handle, int32_t gpiId, const ZarnGpiRecord& gpi) const
{
    return CallEntry(m_entries->gpiInit, handle, gpiId, &gpi);
}

int32_t CZarnBoardLibrary::DevDisconnect(int32_t handle, int32_t id) const
{
    return CallEntry(m_entries->devDisconnect, handle, id);
}

int32_t CZarnBoardLibrary::DDRCom(int32_t handle, int32_t deviceId, int32_t command, int32_t first,
                                  int32_t second) const
{
    return CallEntry(m_entries->ddrCom, handle, deviceId, command, first, second);
}

int32_t CZarnBoardLibrary::DDRComAt(int32_t handle, int32_t deviceId, int32_t command, int32_t first,
                                    int32_t second, int32_t third) const
{
    return CallEntry(m_entries->ddrComAt, handle, deviceId, command, first, second, third);
}

int32_t CZarnBoardLibrary::GetDDRStat(int32_t handle, int32_t deviceId, uint8_t* status) const
{
    return CallEntry(m_entries->getDdrStat, handle, deviceId, status);
}

int32_t CZarnBoardLibrary::GpiCom(int32_t handle, int32_t gpiId, int32_t first, int32_t second,
                                  int32_t third) const
{
    return CallEntry(m_entries->gpiCom, handle, gpiId, first, second, third);
}

int32_t CZarnBoardLibrary::GpiInput(int32_t handle, int32_t gpiId, const uint16_t* eventName) const
{
    return CallEntry(m_entries->gpiInput, handle, gpiId, eventName);
}

int32_t CZarnBoardLibrary::TCGetInfo(int32_t board, uint8_t* record) const
{
    return CallEntry(m_entries->tcGetInfo, board, record);
}

int32_t CZarnBoardLibrary::TCConnect(int32_t board, int32_t* handle) const
{
    return CallEntry(m_entries->tcConnect, board, handle);
}

int32_t CZarnBoardLibrary::TCInit(int32_t board, int32_t handle, const uint8_t* record) const
{
    return CallEntry(m_entries->tcInit, board, handle, record);
}

int32_t CZarnBoardLibrary::TCDisconnect(int32_t handle, int32_t board) const
{
    return CallEntry(m_entries->tcDisconnect, handle, board);
}

int32_t CZarnBoardLibrary::Unmap(int32_t board, ZarnBoardRecord* record) const
{
    return CallEntry(m_entries->unmap, board, record);
}

} // namespace orvia::devices
