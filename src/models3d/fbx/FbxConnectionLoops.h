#pragma once

// FbxConnectionLoops: whether an FBX file (binary or text) connects its
// objects to their parents in a loop, as in an object that is its own
// parent. The importer walks the node tree from the root down through these
// connections without ending on such a loop (until the stack is spent), so
// a file that holds one is refused before the importer sees it. Only the
// object-to-object connections ("OO") are read; a file with no connection
// section, or one this scan cannot follow, is left to the importer.

#include <cstdint>
#include <span>

namespace orvia::fbx {

bool HasConnectionLoop(std::span<const uint8_t> bytes);

} // namespace orvia::fbx
