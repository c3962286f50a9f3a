// Fuzz target: the byte columns of a browser font-style row as a database
// gives them back (PackedEffectData, Texture, the thumbnail columns):
// UnpackEffectLayers and the byte-column reader, on any bytes of any
// length. A block of another size than 1616 bytes is refused and changes
// nothing; a block that unpacks packs and unpacks again to the same effects.

#include "FuzzSupport.h"

#include "assetdb/FontStyleRows.h"
#include "assetdb/MessageRows.h"

#include <QByteArray>
#include <QVariant>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QByteArray read = orvia::assetdb::ReadBytes(QVariant(bytes));
    if (size <= 1 ? !read.isEmpty() : read != bytes)
        orvia::fuzz::Fail("a byte column of %zu bytes read back as %lld bytes", size,
                          static_cast<long long>(read.size()));
    EFFPAR effects;
    const EFFPAR untouched = effects;
    if (!orvia::assetdb::UnpackEffectLayers(bytes, &effects)) {
        if (size == static_cast<size_t>(orvia::assetdb::kPackedEffectDataSize))
            orvia::fuzz::Fail("a block of the packed size was refused");
        if (effects != untouched)
            orvia::fuzz::Fail("a refused block changed the effects");
        return 0;
    }
    EFFPAR again;
    const QByteArray packed = orvia::assetdb::PackEffectLayers(effects);
    if (packed.size() != orvia::assetdb::kPackedEffectDataSize || !orvia::assetdb::UnpackEffectLayers(packed, &again))
        orvia::fuzz::Fail("unpacked effects did not pack again");
    if (orvia::assetdb::PackEffectLayers(again) != packed)
        orvia::fuzz::Fail("packing is not stable");
    return 0;
}
