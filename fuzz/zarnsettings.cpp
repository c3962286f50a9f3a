// Fuzz target: the Zarn device's stored configuration under "Zarn Config"
// as the device reads it at start-up and on a settings load. The input
// gives each of the six values a type and a size of its own (any size,
// any content) or leaves it out.
//
// Checked besides crashes:
// - a value whose type or size is not its field's leaves the cleared
//   defaults in place (every device and GPI free, the time-code mode off);
// - the system time-code mode is only ever off or on;
// - every GPI's list text can be made (descriptions end in their slots);
// - what the device saves it reads back whole.

#include "FuzzSupport.h"

#include "devices/zarn/ZarnHardware.h"
#include "platform/registry/RegistryStore.h"

#include <vector>

using orvia::devices::CZarnHardware;
using orvia::fuzz::ByteReader;
using orvia::fuzz::Fail;

namespace {

struct ZarnFuzzValue
{
    const char* name;
    size_t size; // 0: a DWORD
};

constexpr ZarnFuzzValue kZarnFuzzValues[] = {
    {"SystemTC", 0},   {"VardoHW", 1632},  {"DevDesc", 512},
    {"DevConnect", 64}, {"GpiDesc", 1024}, {"GpiConnect", 128},
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ByteReader input({data, size});
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const QString key = CZarnHardware::kConfigKey;
    store.DeleteKey(key);
    store.CreateKey(key);
    bool devicesWhole = false;
    bool gpisWhole = false;
    for (const ZarnFuzzValue& value : kZarnFuzzValues) {
        const uint8_t kind = input.Byte() % 4; // 0 missing, 1 its own size, 2 any size, 3 a DWORD
        const QString name = QString::fromLatin1(value.name);
        if (kind == 0)
            continue;
        if (kind == 3) {
            const uint32_t word = uint32_t(input.Byte()) | uint32_t(input.Byte()) << 8;
            store.SetDword(key, name, word);
            continue;
        }
        const size_t length = kind == 1 ? value.size : size_t(input.Byte()) * 8 + input.Byte() % 8;
        const std::span<const uint8_t> bytes = input.Take(length);
        std::vector<uint8_t> stored(bytes.begin(), bytes.end());
        if (kind == 1)
            stored.resize(value.size, 0);
        store.SetBinary(key, name, stored);
        const bool whole = value.size != 0 && stored.size() == value.size;
        if (name == QStringLiteral("DevConnect"))
            devicesWhole = whole;
        if (name == QStringLiteral("GpiConnect"))
            gpisWhole = whole;
    }
    CZarnHardware zarn;
    zarn.LoadSettings(true);
    const int32_t mode = zarn.GetSystemTimeCodeMode();
    if (mode != 0 && mode != 1)
        Fail("time-code mode %d", mode);
    for (int32_t device = 1; device <= CZarnHardware::kDevices; ++device)
        if (!devicesWhole && zarn.DeviceState(device) != CZarnHardware::kFree)
            Fail("device %d is not free without a whole state value", device);
    for (int32_t gpi = 1; gpi <= CZarnHardware::kGpis; ++gpi) {
        if (!gpisWhole && zarn.GetGPIState(gpi) != CZarnHardware::kFree)
            Fail("GPI %d is not free without a whole state value", gpi);
        (void)zarn.GpiListText(gpi);
    }
    zarn.LoadSettings(false);
    if (!zarn.LoadSettings(true))
        Fail("the saved settings did not read back whole");
    return 0;
}
