// Fuzz target: the renderer boards' global GPI assignments read from the
// settings store ("GlobalGPIs" under "Zarn Config").
//
// Input:
//   4 bytes   which GPIs (bit n: GPI n + 1) are connected inputs
//   then the stored values in turn: "EnableAll", and for GPIs 1 to 32
//   "NN File" and "NN Enable", each:
//     byte      kind % 5: 0 missing, 1 string, 2 DWORD, 3 multi-string, 4 binary
//     2 bytes   length L (little-endian, at most kMaxGpiText), for every kind but missing
//     L bytes   the text (UTF-8) or the bytes; a DWORD takes the first four
// Missing bytes at the end read as zeros.
//
// Checked besides crashes: no assignment for a GPI that is not a connected
// input; none with a cleared flag and an empty file; no file longer than a
// path; and what is read, saved and read again is the same.

#include "FuzzSupport.h"
#include "StoredValueInput.h"

#include "devices/zarn/GlobalGpiMap.h"
#include "platform/registry/RegFile.h"
#include "platform/registry/RegKey.h"
#include "platform/registry/RegistryStore.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using orvia::fuzz::Fail;
using orvia::devices::CGlobalGpiMap;
using orvia::devices::GlobalGpiAssignment;

namespace {

constexpr std::size_t kMaxGpiText = 1024;
const QString kGpiConfigKey = QStringLiteral("Zarn Config");

std::string g_gpiStorePath;
std::unique_ptr<CRegistryStore> g_gpiStore;

bool SameAssignments(const std::vector<GlobalGpiAssignment>& a, const std::vector<GlobalGpiAssignment>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.gpi == y.gpi && x.enabled == y.enabled && x.file == y.file;
    });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    g_gpiStorePath = orvia::fuzz::PrivateFolder() + "/config/globalgpis.reg";
    g_gpiStore = std::make_unique<CRegistryStore>(g_gpiStorePath);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvia::fuzz::ByteReader in({data, size});
    uint32_t inputs = 0;
    for (int i = 0; i < 4; ++i) {
        inputs |= uint32_t{in.Byte()} << (8 * i);
    }
    const auto isInput = [inputs](int32_t gpi) { return ((inputs >> (gpi - 1)) & 1u) != 0; };

    orvia::RegKey root;
    orvia::RegKey& key = root.FindOrCreate(*orvia::RegKey::SplitPath(kGpiConfigKey + QStringLiteral("\\GlobalGPIs")));
    if (const std::optional<CRegistryStore::Value> value = orvia::fuzz::NextStoredValue(in, kMaxGpiText)) {
        key.SetValue(CGlobalGpiMap::kEnableAllValue, *value);
    }
    for (int32_t gpi = CGlobalGpiMap::kFirstGpi; gpi <= CGlobalGpiMap::kLastGpi; ++gpi) {
        if (const std::optional<CRegistryStore::Value> value = orvia::fuzz::NextStoredValue(in, kMaxGpiText)) {
            key.SetValue(CGlobalGpiMap::FileValueName(gpi), *value);
        }
        if (const std::optional<CRegistryStore::Value> value = orvia::fuzz::NextStoredValue(in, kMaxGpiText)) {
            key.SetValue(CGlobalGpiMap::EnableValueName(gpi), *value);
        }
    }
    const std::string text = orvia::RegFile::Write(root, {});
    orvia::fuzz::WriteFile(g_gpiStorePath, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    std::string error;
    if (!g_gpiStore->Load(&error)) {
        Fail("the store does not load the file its own writer made: %s", error.c_str());
    }

    CGlobalGpiMap map(isInput);
    if (!map.Load(*g_gpiStore, kGpiConfigKey)) {
        Fail("the stored subkey was not read");
    }
    const std::vector<GlobalGpiAssignment> read = map.Assignments();
    orvia::fuzz::Note("read %zu assignments, on %d", read.size(), map.AreOn() ? 1 : 0);
    for (const GlobalGpiAssignment& assignment : read) {
        if (!isInput(assignment.gpi)) {
            Fail("GPI %d is not a connected input but has an assignment", assignment.gpi);
        }
        if (assignment.enabled == 0 && assignment.file.isEmpty()) {
            Fail("GPI %d keeps an assignment with a cleared flag and no file", assignment.gpi);
        }
        if (assignment.file.size() > CGlobalGpiMap::kMaxStoredFileChars) {
            Fail("GPI %d reads a file of %d characters", assignment.gpi, static_cast<int>(assignment.file.size()));
        }
    }

    map.Save(*g_gpiStore, kGpiConfigKey);
    CGlobalGpiMap again(isInput);
    const bool stored = again.Load(*g_gpiStore, kGpiConfigKey);
    if (stored == read.empty()) {
        Fail("saving %zu assignments left the subkey %s", read.size(), stored ? "in place" : "missing");
    }
    if (!SameAssignments(read, again.Assignments()) || (stored && again.AreOn() != map.AreOn())) {
        Fail("the assignments saved do not read back the same");
    }
    return 0;
}
