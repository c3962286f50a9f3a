// Fuzz target: the style document's stored form (CStyleDoc::Serialize
// loading, src/ui/properties/StyleDoc.h): version, logical font, effects
// record, and the bitmap font's record when the effects' flag says one
// follows.
//
// Input: the bytes of a stored style document.
//
// Checked besides crashes: a refused archive throws CArchiveException and
// leaves the document's style as it was; an accepted one has version 0 to
// 2, an old version leaves every effects byte outside 8-103 zero and no
// bitmap font, and the style stored again reads back to the same bytes.

#include "FuzzSupport.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"
#include "ui/properties/StyleDoc.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

using orvia::fuzz::Fail;

namespace {

std::vector<uint8_t> StyleDocBytes(const CStyleDoc& doc)
{
    std::vector<uint8_t> bytes(sizeof(LOGFONTA) + EFFPAR::kRecordSize);
    std::memcpy(bytes.data(), &doc.CurrentFont(), sizeof(LOGFONTA));
    doc.CurrentEffects().WriteRecord(bytes.data() + sizeof(LOGFONTA));
    return bytes;
}

std::vector<uint8_t> StyleDocStored(CStyleDoc& doc)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        doc.Serialize(ar);
    }
    const std::span<const uint8_t> bytes = file.GetData();
    return {bytes.begin(), bytes.end()};
}

uint32_t StyleDocVersion(const uint8_t* data, size_t size)
{
    uint32_t version = 0;
    if (size >= sizeof(version))
        std::memcpy(&version, data, sizeof(version));
    return version;
}

} // namespace

// The default style measures its space through fontconfig, which keeps its
// configuration for the life of the process.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CStyleDoc doc;
    const std::vector<uint8_t> before = StyleDocBytes(doc);
    CMemFile file{std::span<const uint8_t>(data, size)};
    try {
        CArchive ar(&file, CArchive::load);
        doc.Serialize(ar);
    } catch (const CArchiveException&) {
        if (StyleDocBytes(doc) != before)
            Fail("a refused style document changed the style");
        return 0;
    }
    const uint32_t version = StyleDocVersion(data, size);
    if (version > CStyleDoc::kStoredVersion)
        Fail("a later version was accepted");
    if (version < CStyleDoc::kStoredVersion) {
        const std::vector<uint8_t> loaded = StyleDocBytes(doc);
        const uint8_t* effects = loaded.data() + sizeof(LOGFONTA);
        for (size_t i = 0; i < EFFPAR::kRecordSize; ++i) {
            const bool stored = i >= CStyleDoc::kOldEffectsOffset &&
                                i < CStyleDoc::kOldEffectsOffset + CStyleDoc::kOldEffectsBytes;
            if (!stored && effects[i] != 0)
                Fail("an old style document set a byte it does not hold");
        }
        if (doc.CurrentEffects().GetBitmapFontPointer())
            Fail("an old style document attached a bitmap font");
    }
    const std::vector<uint8_t> loaded = StyleDocBytes(doc);
    std::vector<uint8_t> stored = StyleDocStored(doc);
    CStyleDoc again;
    CMemFile storedFile{std::span<const uint8_t>(stored.data(), stored.size())};
    CArchive ar(&storedFile, CArchive::load);
    again.Serialize(ar);
    if (StyleDocBytes(again) != loaded)
        Fail("the stored style did not read back");
    return 0;
}
