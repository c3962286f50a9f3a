#pragma once

// FbxLegacyAnimationReader: the legacy FBX animation block of version-7
// transformation records (orvia::ILegacyFbxAnimation). The block is read
// into a temporary FBX node, made for the scene of the active canvas view,
// and dropped after it; without such a scene the record is refused with the
// archive's bad-class exception, as when no FBX node can be made.

#include "scene/ports/LegacyFbxAnimation.h"

namespace orvia::fbx {

class FbxLegacyAnimationReader : public orvia::ILegacyFbxAnimation
{
public:
    void ReadBlock(CArchive& ar) override;
};

} // namespace orvia::fbx
