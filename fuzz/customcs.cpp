// Fuzz target: CustomCS::Load, a user-defined video standard read from the
// settings store.
//
// Input: the five stored values in turn (Width, Height, PixelAspect, FPS,
// AspectGraphics), each:
//   byte      kind % 5: 0 missing, 1 string, 2 DWORD, 3 multi-string, 4 binary
//   2 bytes   length L (little-endian, at most kMaxText), for every kind but missing
//   L bytes   the text (UTF-8) or the bytes; a DWORD takes the first four
// Missing bytes at the end read as zeros.
//
// The values go into a key of a settings file in the private folder, written
// with the store's own writer, and a CRegistryStore on that file loads it.
// Checked besides crashes: Load answers true and the standard keeps a positive
// width and height, a positive pixel aspect and a positive, finite frame rate
// (the header promises that values which are not positive are ignored).

#include "FuzzSupport.h"
#include "StoredValueInput.h"

#include "gl/CustomCS.h"
#include "platform/registry/RegFile.h"
#include "platform/registry/RegKey.h"
#include "platform/registry/RegistryStore.h"

#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using orvia::fuzz::Fail;

namespace {

constexpr std::size_t kMaxText = 2048;
const QString kKey = QStringLiteral("Standards\\Fuzz");

std::string g_storePath;
std::unique_ptr<CRegistryStore> g_store;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    g_storePath = orvia::fuzz::PrivateFolder() + "/config/customcs.reg";
    g_store = std::make_unique<CRegistryStore>(g_storePath);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvia::fuzz::ByteReader in({data, size});
    orvia::RegKey root;
    orvia::RegKey& key = root.FindOrCreate(*orvia::RegKey::SplitPath(kKey));
    for (const char* name : {"Width", "Height", "PixelAspect", "FPS", "AspectGraphics"}) {
        if (const std::optional<CRegistryStore::Value> value = orvia::fuzz::NextStoredValue(in, kMaxText)) {
            key.SetValue(QString::fromLatin1(name), *value);
        }
    }
    const std::string text = orvia::RegFile::Write(root, {});
    orvia::fuzz::WriteFile(g_storePath, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    std::string error;
    if (!g_store->Load(&error)) {
        Fail("the store does not load the file its own writer made: %s", error.c_str());
    }

    CustomCS standard("Fuzz");
    if (!standard.Load(*g_store, kKey)) {
        Fail("CustomCS::Load answered false");
    }
    orvia::fuzz::Note("read: %d x %d, aspect %d/%d, %g fps, flags %u", standard.width, standard.height,
                      standard.aspectNumerator, standard.aspectDenominator, static_cast<double>(standard.frameRate),
                      standard.GetFlags());
    if (standard.width <= 0 || standard.height <= 0) {
        Fail("CustomCS::Load left a size of %d x %d", standard.width, standard.height);
    }
    if (standard.aspectNumerator <= 0 || standard.aspectDenominator <= 0) {
        Fail("CustomCS::Load left a pixel aspect of %d/%d (stored PixelAspect \"%s\")", standard.aspectNumerator,
             standard.aspectDenominator,
             qPrintable(g_store->GetString(kKey, QStringLiteral("PixelAspect"))));
    }
    if (!(standard.frameRate > 0.0f) || !std::isfinite(standard.frameRate)) {
        Fail("CustomCS::Load left a frame rate of %g (stored FPS \"%s\")", static_cast<double>(standard.frameRate),
             qPrintable(g_store->GetString(kKey, QStringLiteral("FPS"))));
    }
    return 0;
}
