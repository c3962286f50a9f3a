#pragma once

// ISurfaceTexturePool: the texture pool as the surface texture sources use
// it: gradient textures made from a gradient description, and the textures
// kept under a source's name. The render subsystem's texture manager
// installs it as a service (Service<ISurfaceTexturePool>()); without one no
// gradient texture is made and nothing is released.

#include "platform/services/ServiceSlot.h"
#include "core/types/AnchorInformation.h"

#include <QString>

#include <cstddef>
#include <cstdint>

class CPrimitive;

namespace orvia {

class ISurfaceTexturePool
{
public:
    virtual ~ISurfaceTexturePool() = default;
    // Makes (or finds) the gradient texture of the name for the primitive's
    // surface and channel; its texture id and the word after it. False when
    // no texture could be made.
    virtual bool MakeGradientTexture(const QString& name, const AnchorRamp& anchors,
                                     DrawingCasesDef drawingCase, const CPrimitive& primitive, int32_t surface,
                                     int32_t channel, int32_t* textureId, int32_t* word) = 0;
    // Releases the textures kept under the name (both field parities);
    // true when one was released.
    virtual bool ReleaseNamedTextures(const QString& name) = 0;
    // The picture of a ramp for the primitive's surface and channel (with
    // that surface's texture parameters): the pool's picture of the ramp,
    // drawn (512 x 512) when it has none, named with its gradated name. The
    // pool keeps a reference on the ramp's texture until ReleaseRampPicture
    // with the name that `name` receives. Null (nothing kept) when no
    // picture can be had. The picture stays the pool's.
    virtual void* AcquireRampPicture(const AnchorRamp& anchors, DrawingCasesDef drawingCase,
                                     const CPrimitive& primitive, int32_t surface, int32_t channel, QString* name)
    {
        (void)anchors;
        (void)drawingCase;
        (void)primitive;
        (void)surface;
        (void)channel;
        (void)name;
        return nullptr;
    }
    // Drops the pool's entries that no texture refers to any more, and the
    // pictures no entry uses (after a message was read); how many went.
    virtual size_t PurgeUnused() { return 0; }
    // Gives back the reference AcquireRampPicture kept.
    virtual void ReleaseRampPicture(const QString& name, const CPrimitive& primitive, int32_t surface,
                                    int32_t channel)
    {
        (void)name;
        (void)primitive;
        (void)surface;
        (void)channel;
    }
};

} // namespace orvia
