// The Zarn device's stored configuration under "Zarn Config": the system
// time-code mode, the four board records and the devices' and GPIs'
// descriptions and states. A value of another type or size than its field
// is not read: the field keeps what it holds (the cleared defaults at
// start-up), so a damaged value never fills half a record.

#include "devices/zarn/ZarnHardware.h"

#include "devices/zarn/ZarnHardwarePrivate.h"
#include "platform/log/Logger.h"
#include "platform/registry/RegistryStore.h"

#include <cstring>
#include <vector>

namespace orvia::devices {

namespace {

const QString kSystemTcValue = QStringLiteral("SystemTC");
const QString kBoardsValue = QStringLiteral("VardoHW");
const QString kDeviceDescriptionsValue = QStringLiteral("DevDesc");
const QString kDeviceStatesValue = QStringLiteral("DevConnect");
const QString kGpiDescriptionsValue = QStringLiteral("GpiDesc");
const QString kGpiStatesValue = QStringLiteral("GpiConnect");

// Reads a binary value of exactly `size` bytes into `field`.
bool ReadZarnBinary(const CRegistryStore& store, const QString& name, void* field, size_t size)
{
    const std::optional<std::vector<uint8_t>> bytes = store.GetBinary(CZarnHardware::kConfigKey, name);
    if (!bytes)
        return false;
    if (bytes->size() != size) {
        CLogger::Instance().Log(7, "Main", "Zarn Config: %s holds %zu bytes, not %zu: not read",
                                qPrintable(name), bytes->size(), size);
        return false;
    }
    std::memcpy(field, bytes->data(), size);
    return true;
}

void WriteZarnBinary(CRegistryStore& store, const QString& name, const void* field, size_t size)
{
    const auto* begin = static_cast<const uint8_t*>(field);
    store.SetBinary(CZarnHardware::kConfigKey, name, std::vector<uint8_t>(begin, begin + size));
}

// Each description ends within its slot.
template <typename Descriptions>
void TerminateDescriptions(Descriptions& descriptions)
{
    for (ZarnDescription& description : descriptions)
        description.back() = '\0';
}

} // namespace

bool CZarnHardware::LoadSettings(bool load)
{
    ZarnHardwareState& s = *m_state;
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const bool existed = store.KeyExists(kConfigKey);
    if (!existed && !store.CreateKey(kConfigKey))
        return false;
    if (!load) {
        store.SetDword(kConfigKey, kSystemTcValue, static_cast<uint32_t>(s.systemTimeCodeMode < 0 ? 0 : s.systemTimeCodeMode));
        WriteZarnBinary(store, kBoardsValue, s.boards.data(), sizeof s.boards);
        WriteZarnBinary(store, kDeviceDescriptionsValue, s.deviceDescriptions.data(), sizeof s.deviceDescriptions);
        WriteZarnBinary(store, kDeviceStatesValue, s.deviceState.data(), sizeof s.deviceState);
        WriteZarnBinary(store, kGpiDescriptionsValue, s.gpiDescriptions.data(), sizeof s.gpiDescriptions);
        WriteZarnBinary(store, kGpiStatesValue, s.gpiState.data(), sizeof s.gpiState);
        return false;
    }
    if (!existed)
        return false;
    int32_t readCount = 0;
    const std::optional<CRegistryStore::Value> mode = store.GetValue(kConfigKey, kSystemTcValue);
    if (mode && mode->type == CRegistryStore::ValueType::Dword) {
        // Only off and on are modes.
        s.systemTimeCodeMode = mode->number == 1 ? 1 : 0;
        ++readCount;
    }
    readCount += ReadZarnBinary(store, kBoardsValue, s.boards.data(), sizeof s.boards) ? 1 : 0;
    readCount += ReadZarnBinary(store, kDeviceDescriptionsValue, s.deviceDescriptions.data(),
                                sizeof s.deviceDescriptions)
                     ? 1
                     : 0;
    readCount += ReadZarnBinary(store, kDeviceStatesValue, s.deviceState.data(), sizeof s.deviceState) ? 1 : 0;
    readCount +=
        ReadZarnBinary(store, kGpiDescriptionsValue, s.gpiDescriptions.data(), sizeof s.gpiDescriptions) ? 1 : 0;
    readCount += ReadZarnBinary(store, kGpiStatesValue, s.gpiState.data(), sizeof s.gpiState) ? 1 : 0;
    TerminateDescriptions(s.deviceDescriptions);
    TerminateDescriptions(s.gpiDescriptions);
    return readCount == 6;
}

} // namespace orvia::devices
