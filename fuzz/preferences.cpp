// Fuzz target: the preference store's load, as a settings file or an imported
// profile hands it its values.
//
// Input: the bytes of a .reg file (the values of the "Preference" key and its
// "Basic Windows" subkey, in any types).
//
// 1. The bytes are imported into an empty settings store; what the importer
//    refuses ends the run.
// 2. CPreferences::Load must keep every ranged value in its range, leave
//    "XFER SWAP" off, and delete the nineteen obsolete names.
// 3. The loaded store is written back and loaded into a fresh store: every
//    field comes back the same.

#include "FuzzSupport.h"

#include "core/preferences/Preferences.h"
#include "platform/registry/RegistryStore.h"

#include <QDir>

#include <cstdio>
#include <string>

using orvia::fuzz::Fail;

namespace {

std::string g_importPath;
std::string g_storePath;

void CheckRanges(const orvia::CPreferences& prefs)
{
    for (const orvia::IntPreference& entry : orvia::kIntPreferences) {
        const int32_t value = prefs.Get(entry.slot);
        const bool inRange = value >= entry.low && value <= entry.high;
        switch (entry.rule) {
        case orvia::PrefRule::Range:
            if (!inRange && value != entry.constructorDefault)
                Fail("%s = %d lies outside %d..%d", entry.name, value, entry.low, entry.high);
            break;
        case orvia::PrefRule::RangeElse:
            if (!inRange && value != entry.fallback && value != entry.constructorDefault)
                Fail("%s = %d lies outside %d..%d", entry.name, value, entry.low, entry.high);
            break;
        case orvia::PrefRule::EqualsOne:
        case orvia::PrefRule::Positive:
            if (value != 0 && value != 1)
                Fail("%s = %d is not a switch", entry.name, value);
            break;
        case orvia::PrefRule::AtLeast:
            if (value < entry.low)
                Fail("%s = %d lies below %d", entry.name, value, entry.low);
            break;
        case orvia::PrefRule::LowByte:
            if (value < 0 || value > 0xFF)
                Fail("%s = %d is not a byte", entry.name, value);
            break;
        case orvia::PrefRule::Any:
            break;
        }
    }
    if (prefs.Get(orvia::PrefInt::TransferSwap) != 0)
        Fail("XFER SWAP is on after a load");
    if (prefs.FrameRate() < 15.0f && prefs.FrameRate() != 29.97f)
        Fail("frame rate %f taken", static_cast<double>(prefs.FrameRate()));
    if (prefs.PixelAspect() < 0.0 || prefs.PixelAspect() > 2.0)
        Fail("pixel aspect %f taken", prefs.PixelAspect());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    g_importPath = orvia::fuzz::PrivatePath("import.reg");
    g_storePath = orvia::fuzz::PrivateFolder() + "/config/fuzz-prefs.reg";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvia::fuzz::WriteFile(g_importPath, {data, size});
    std::remove(g_storePath.c_str());
    CRegistryStore store(g_storePath);
    std::string reason;
    if (!store.ImportReg(g_importPath, &reason)) {
        orvia::fuzz::Note("refused: %s", reason.c_str());
        return 0;
    }
    // A stored current folder becomes the process's: the fuzzer's own stays.
    const QString folder = QDir::currentPath();
    orvia::CPreferences loaded;
    loaded.Load(store, {});
    CheckRanges(loaded);
    for (const char* name : orvia::kObsoletePreferences) {
        if (store.GetValue(QStringLiteral("Preference"), QString::fromLatin1(name)))
            Fail("obsolete value %s survived the load", name);
    }

    loaded.Store(store);
    orvia::CPreferences again;
    again.Load(store, {});
    for (const orvia::IntPreference& entry : orvia::kIntPreferences) {
        if (again.Get(entry.slot) != loaded.Get(entry.slot))
            Fail("%s: stored %d, loaded back %d", entry.name, loaded.Get(entry.slot), again.Get(entry.slot));
    }
    if (again.FontDataSource() != loaded.FontDataSource() || again.ResolutionWidth() != loaded.ResolutionWidth() ||
        again.RenderMode() != loaded.RenderMode() || again.VlOrder() != loaded.VlOrder())
        Fail("a stored value did not load back");
    QDir::setCurrent(folder);
    return 0;
}
