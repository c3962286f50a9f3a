#pragma once

// ILegacyFbxAnimation: reads the FBX animation block that transformation
// records of version 7 carry (written by earlier versions of the system,
// docs/formats/transformation.md). Nothing of the block reaches the scene:
// it is read into a temporary FBX node that is dropped at once, so that the
// rest of the record is read from the right place.
//
// Without the service (no FBX layer to make the node with) the record is
// refused with the archive's bad-class exception.
//
// Implemented by: the FBX scene layer (src/models3d/fbx/FbxLegacyAnimationReader.h),
// installed by the application.

class CArchive;

namespace orvia {

class ILegacyFbxAnimation
{
public:
    virtual ~ILegacyFbxAnimation() = default;

    // Reads one block from the loading archive, leaving it just after the
    // block. Throws CArchiveException: endOfFile for a block that ends
    // early, badClass when no FBX node can be made for it (no canvas scene).
    virtual void ReadBlock(CArchive& ar) = 0;
};

} // namespace orvia
