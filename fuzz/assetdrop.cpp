// Fuzz target: the drag data of an asset dropped on a fill button
// (orvia::ui::ParseDroppedAsset, src/ui/controls/AssetDrop.h), which
// another program may send.
//
// Input: the payload of the "OrviaBitmap" or "OrviaQuelta" format.
//
// Checked besides crashes: an accepted payload names a non-empty location
// of one line, its texture is never empty, and writing it again reads back
// the same asset.

#include "FuzzSupport.h"

#include "ui/controls/AssetDrop.h"

#include <QByteArray>

#include <cstdint>

using orvia::fuzz::Fail;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray payload(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<orvia::ui::DroppedAsset> asset = orvia::ui::ParseDroppedAsset(payload);
    if (!asset)
        return 0;
    if (asset->location.isEmpty() || asset->location.contains(u'\n') || asset->name.contains(u'\n'))
        Fail("an accepted payload of %zu bytes has a location of %lld characters", size,
             static_cast<long long>(asset->location.size()));
    if (orvia::ui::DroppedTexturePath(*asset).isEmpty())
        Fail("an accepted asset names no texture");
    const std::optional<orvia::ui::DroppedAsset> again = orvia::ui::ParseDroppedAsset(orvia::ui::WriteDroppedAsset(*asset));
    if (!again || again->name != asset->name || again->location != asset->location)
        Fail("the asset written again reads back otherwise");
    return 0;
}
