// CDialogLEGpioMgr's settings under "ZarnLE Config" of the product key.

#include "events/gpi/DialogLEGpioMgr.h"

#include "events/gpi/GPI.h"
#include "events/gpi/GPIBank.h"
#include "events/gpi/GPIGeneric.h"
#include "events/gpi/GPI_SHD.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveReads.h"
#include "platform/archive/MemFile.h"
#include "platform/registry/RegistryStore.h"

namespace {

constexpr int32_t kArchiveVersion = 1;
constexpr size_t kGrowBytes = 1024;
constexpr size_t kBufferBytes = 4096;

// Below the product key.
QString Key()
{
    return CDialogLEGpioMgr::kConfigKey;
}

// 1: generic inputs fire when they turn true; 0: when they turn false.
const QString kLeadingEdgeName = QStringLiteral("Generic GPI Leading Edge Trigger");

QString EnabledName(int32_t number)
{
    return QStringLiteral("GPI %1 Enabled").arg(number);
}

QString FileName(int32_t number)
{
    return QStringLiteral("GPI %1 File").arg(number);
}

bool IsBanked(const CGPI& device)
{
    return device.GetKind() == CGPI::kHdBoard || device.GetKind() == CGPI::kGeneric;
}

} // namespace

void CDialogLEGpioMgr::PersistAssignments(bool load)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const QString key = Key();
    const bool existed = store.KeyExists(key);
    if (!existed && !store.CreateKey(key)) {
        return;
    }
    if (load) {
        if (!existed) {
            return;
        }
        m_globalsEnabled = store.GetDword(key, QStringLiteral("GPI Enabled"), 0) != 0;
        if (store.GetValue(key, QStringLiteral("Default High"))) {
            m_defaultHigh.store(static_cast<int32_t>(store.GetDword(key, QStringLiteral("Default High"), 1)));
        }
        m_leadingEdge = static_cast<int32_t>(store.GetDword(key, kLeadingEdgeName, 1));
        for (const auto& device : m_devices) {
            for (int32_t i = 0; i < device->GetPinCount(); ++i) {
                CGPIPin* pin = device->GetPin(i);
                const auto enabled = store.GetBinary(key, EnabledName(pin->number));
                if (enabled && enabled->size() == 1 && enabled->front() != 0) {
                    m_globals[pin->number] = pin;
                    pin->SetOperation(kGpiGlobal);
                }
                if (store.GetValue(key, FileName(pin->number))) {
                    // Kept whole, however long: a path cut short names another file.
                    pin->file = store.GetString(key, FileName(pin->number));
                }
            }
        }
        return;
    }
    store.SetDword(key, QStringLiteral("Default High"), static_cast<uint32_t>(m_defaultHigh.load()));
    store.SetDword(key, QStringLiteral("GPI Enabled"), m_globalsEnabled ? 1 : 0);
    // The edge the generic devices' inputs fire on is kept for the next start.
    store.SetDword(key, kLeadingEdgeName, static_cast<uint32_t>(m_leadingEdge));
    for (const auto& device : m_devices) {
        for (int32_t i = 0; i < device->GetPinCount(); ++i) {
            store.SetBinary(key, EnabledName(device->GetPin(i)->number), {0});
        }
    }
    for (const auto& [number, pin] : m_globals) {
        store.SetString(key, FileName(number), pin->file);
        store.SetBinary(key, EnabledName(number), {1});
    }
}

bool CDialogLEGpioMgr::PersistBankSettings(bool load)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const QString key = Key();
    if (!store.KeyExists(key) && !store.CreateKey(key)) {
        return false;
    }
    const QString name = QStringLiteral("Generic GPIs");
    bool done = false;
    if (!load) {
        CMemFile file(kGrowBytes);
        {
            CArchive ar(&file, CArchive::store, kBufferBytes);
            SerializeBanks(ar);
            ar.Close();
        }
        const std::span<const uint8_t> bytes = file.GetData();
        store.SetBinary(key, name, std::vector<uint8_t>(bytes.begin(), bytes.end()));
        return !bytes.empty();
    }
    const auto bytes = store.GetBinary(key, name);
    if (bytes && !bytes->empty()) {
        // A damaged value raises the archive's error in the caller.
        CMemFile file{std::span<const uint8_t>(*bytes)};
        CArchive ar(&file, CArchive::load, kBufferBytes);
        SerializeBanks(ar);
        ApplyBankSettings();
        done = true;
    }
    for (const auto& device : m_devices) {
        for (int32_t i = 0; i < device->GetPinCount(); ++i) {
            CGPIPin record = *device->GetPin(i);
            record.enabled = true;
            device->SetPin(&record, i);
        }
    }
    return done;
}

void CDialogLEGpioMgr::SerializeBanks(CArchive& ar)
{
    if (ar.IsStoring()) {
        int32_t count = 0;
        for (const auto& device : m_devices) {
            count += IsBanked(*device) ? 1 : 0;
        }
        ar << kArchiveVersion << count;
        for (const auto& device : m_devices) {
            if (auto* banked = dynamic_cast<CGPIBank*>(device.get()); banked && IsBanked(*device)) {
                banked->Serialize(ar);
            }
        }
        return;
    }
    orvia::archive::ReadLong(ar); // any version is read
    int32_t count = orvia::archive::ReadLong(ar);
    for (const auto& device : m_devices) {
        if (count <= 0) {
            break;
        }
        if (auto* banked = dynamic_cast<CGPIBank*>(device.get()); banked && IsBanked(*device)) {
            banked->Serialize(ar);
            --count;
        }
    }
}

void CDialogLEGpioMgr::ApplyBankSettings()
{
    for (const auto& device : m_devices) {
        if (auto* generic = dynamic_cast<CGPIGeneric*>(device.get())) {
            generic->ApplyBankSettings();
        } else if (auto* hd = dynamic_cast<CGPI_SHD*>(device.get())) {
            hd->ApplyBankSettings();
        }
    }
}
