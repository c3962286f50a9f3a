#pragma once

// IMediaFrameRole: a primitive that carries media driven by the scene's
// frame (a movie, a flipbook, a 3D object's material movies, a plug-in
// object's media, a 3D character's or 3D template's movie) as the scene's
// media frame hand-over (CSceneGraph::SetMediaFrame) sees it. The classes of
// the owning subsystems implement it next to CPrimitive. A primitive of a
// media kind without the role has no open media: it takes nothing and
// answers false.

#include <cstdint>

namespace orvia {

class IMediaFrameRole
{
public:
    virtual ~IMediaFrameRole() = default;

    // Hands the frame to the primitive's media: a playing movie's manager
    // takes it, a playing flipbook's position becomes it, every open movie
    // manager of a material layer takes it. -1 resets. False when the
    // primitive had no open media to take it.
    virtual bool TakeMediaFrame(int32_t frame) = 0;
};

} // namespace orvia
