#include "render/SurfaceTexturePoolService.h"

#include "render/Dib.h"
#include "render/TexData.h"
#include "render/TexParams.h"
#include "render/TextureFlags.h"
#include "render/TextureManager.h"

#include <memory>

namespace orvia {

namespace {

// The sampling parameters of the primitive's surface and channel.
TexParams SurfaceParams(const CPrimitive& primitive, int32_t surface, int32_t channel)
{
    TexParams params;
    params.Reset();
    // Reading the surface's properties does not change the primitive.
    params.LoadFromPrimitive(const_cast<CPrimitive*>(&primitive), surface, channel);
    return params;
}

} // namespace

bool SurfaceTexturePoolService::MakeGradientTexture(const QString& name, const AnchorRamp& anchors,
                                                    DrawingCasesDef drawingCase, const CPrimitive& primitive,
                                                    int32_t surface, int32_t channel, int32_t* textureId,
                                                    int32_t* word)
{
    const TexParams params = SurfaceParams(primitive, surface, channel);
    TexData record;
    if (!orvia::ServiceOrDefault<CTextureManager>().MakeGradientTexture(&record, name, &params, anchors.data(), drawingCase)) {
        return false;
    }
    *textureId = static_cast<int32_t>(record.TextureName());
    *word = 0;
    return true;
}

bool SurfaceTexturePoolService::ReleaseNamedTextures(const QString& name)
{
    CTextureManager& pool = orvia::ServiceOrDefault<CTextureManager>();
    const bool even = pool.ReleaseFieldTextures(name, 0);
    const bool odd = pool.ReleaseFieldTextures(name, 1);
    return even || odd;
}

void* SurfaceTexturePoolService::AcquireRampPicture(const AnchorRamp& anchors, DrawingCasesDef drawingCase,
                                                    const CPrimitive& primitive, int32_t surface, int32_t channel,
                                                    QString* name)
{
    const TexParams params = SurfaceParams(primitive, surface, channel);
    TexData record;
    std::shared_ptr<CDib> picture;
    if (!orvia::ServiceOrDefault<CTextureManager>().GetRampTexture(&record, name, &params, anchors.data(), drawingCase, &picture)) {
        return nullptr;
    }
    // The pool keeps the picture in its picture table under its name.
    return picture.get();
}

void SurfaceTexturePoolService::ReleaseRampPicture(const QString& name, const CPrimitive& primitive, int32_t surface,
                                                   int32_t channel)
{
    const TexParams params = SurfaceParams(primitive, surface, channel);
    orvia::ServiceOrDefault<CTextureManager>().Release(name, kTexPicture, &params);
}

size_t SurfaceTexturePoolService::PurgeUnused()
{
    return orvia::ServiceOrDefault<CTextureManager>().Purge();
}

} // namespace orvia
