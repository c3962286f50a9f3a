// Fuzz target: a palette file, as the font bar's RecallPalette takes it.
//
// Input: the bytes of a .reg file.
//
// 1. CPaletteRegistry::ImportPaletteFile merges the file's "Palettes" key
//    into an empty store; nothing outside "Palettes" may reach the store.
// 2. The palettes are read from the store into a palette set, written back
//    and read again into a second set: both sets must agree on every stored
//    entry's kind, colour and alpha (the anchors' positions go through
//    thousandths and may round).
// 3. Damaged anchor values are held or ignored: every position read lies in
//    the stored range (unsigned thousandths, 0 to 4294967.295), and a ramp's
//    drawing case is the one its anchors give (0..8),
//    whatever "DrawCase" said.

#include "FuzzSupport.h"

#include "platform/registry/RegistryStore.h"
#include "text/engine2d/effectparams/PaletteRegistry.h"
#include "text/engine2d/effectparams/ROVUColorGradient.h"

#include <cstdio>
#include <string>

using orvia::fuzz::Fail;

namespace {

// The largest anchor position a stored word can give: 0xFFFFFFFF thousandths.
constexpr float kPaletteFuzzLargestPosition = 4294967.295f;

std::string g_importPath;
std::string g_storePath;

void RemoveStoreFile()
{
    std::remove(g_storePath.c_str());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    g_importPath = orvia::fuzz::PrivatePath("palettes.reg");
    g_storePath = orvia::fuzz::PrivateFolder() + "/config/fuzz-palette-store.reg";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvia::fuzz::WriteFile(g_importPath, {data, size});
    RemoveStoreFile();
    {
        CRegistryStore store(g_storePath);
        orvia::CPaletteRegistry registry(store);
        if (!registry.ImportPaletteFile(QString::fromStdString(g_importPath))) {
            orvia::fuzz::Note("refused: no palettes, or not a .reg file");
            RemoveStoreFile();
            return 0;
        }
        for (const QString& key : store.EnumKeys(QString())) {
            if (key.compare(QStringLiteral("Palettes"), Qt::CaseInsensitive) != 0)
                Fail("the palette file brought the key \"%s\" into the store", key.toUtf8().constData());
        }
        if (!store.EnumValues(QString()).isEmpty())
            Fail("the palette file brought values of the product key into the store");
        ROVUColorGradient first;
        registry.ProcessAllPalettes(first, true);
        registry.ProcessAllPalettes(first, false);
        ROVUColorGradient second;
        registry.ProcessAllPalettes(second, true);
        for (int32_t palette = 0; palette < orvia::CPaletteRegistry::kPalettes; ++palette) {
            for (int32_t entry = 0; entry < orvia::CPaletteRegistry::kStoredEntries; ++entry) {
                const ROVUColorGradient::Entry* a = first.GetEntry(palette, entry);
                const ROVUColorGradient::Entry* b = second.GetEntry(palette, entry);
                if ((a->solid != 0) != (b->solid != 0) || a->color != b->color || a->alpha != b->alpha)
                    Fail("palette %d entry %d reads back differently after it was written", palette, entry);
                for (const AnchorInformation& anchor : a->anchors) {
                    // Stored positions are unsigned thousandths, never clamped:
                    // the drawing holds them to 0..1 itself.
                    if (!(anchor.position >= 0.0f && anchor.position <= kPaletteFuzzLargestPosition))
                        Fail("palette %d entry %d has an anchor position %f outside its stored range", palette, entry,
                             static_cast<double>(anchor.position));
                }
                if (!a->solid && a->drawingCase != ROVUColorGradient::DrawingCase(a->anchors.data()))
                    Fail("palette %d entry %d keeps a drawing case its anchors do not give", palette, entry);
            }
        }
    }
    RemoveStoreFile();
    return 0;
}
