#pragma once

// SurfaceTexturePoolService: the texture pool (CTextureManager) as the
// scene's surface texture sources use it (orvia::ISurfaceTexturePool):
// gradient textures and ramp pictures with the texture parameters of the
// primitive's surface, and the release of a source's named textures. The
// application installs one as the process's service.

#include "scene/ports/SurfaceTexturePool.h"

namespace orvia {

class SurfaceTexturePoolService : public ISurfaceTexturePool
{
public:
    bool MakeGradientTexture(const QString& name, const AnchorRamp& anchors, DrawingCasesDef drawingCase,
                             const CPrimitive& primitive, int32_t surface, int32_t channel, int32_t* textureId,
                             int32_t* word) override;
    bool ReleaseNamedTextures(const QString& name) override;
    size_t PurgeUnused() override;
    void* AcquireRampPicture(const AnchorRamp& anchors, DrawingCasesDef drawingCase, const CPrimitive& primitive,
                             int32_t surface, int32_t channel, QString* name) override;
    void ReleaseRampPicture(const QString& name, const CPrimitive& primitive, int32_t surface,
                            int32_t channel) override;
};

} // namespace orvia
