#pragma once

// FbxSceneRecord: the stored form of an FBX scene of the scene layer
// (docs/formats/fbx-scene.md): its settings, takes and node tree with
// properties, takes, curves and attribute data, exactly as they are, and
// its zlib form as a message keeps it. Reading refuses anything else (the
// text FBX of other programs included) with an archive exception and never
// allocates more than the bytes given can hold.

#include "models3d/fbx/FbxScene.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace orvia::fbx {

class FbxSceneRecord
{
public:
    static constexpr uint32_t kVersion = 1;
    // Nodes nest at most this deep.
    static constexpr int32_t kMaxDepth = 512;

    static std::vector<uint8_t> Write(const FbxScene& scene);
    // Throws CArchiveException (badSchema for another format or version,
    // endOfFile for a short record, genericException for bad counts).
    static std::unique_ptr<FbxScene> Read(std::span<const uint8_t> bytes);

    // zlib over the whole buffer; false when zlib fails.
    static bool Compress(std::span<const uint8_t> bytes, std::vector<uint8_t>& out);
    // Exactly `expected` bytes back; false when zlib fails or gives
    // another length.
    static bool Uncompress(std::span<const uint8_t> bytes, uint64_t expected, std::vector<uint8_t>& out);
};

} // namespace orvia::fbx
