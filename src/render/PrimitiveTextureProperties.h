#pragma once

// PrimitiveTextureProperties: the per-surface texture properties of a scene
// primitive (CPrimitive) as the texture parameters read them: the ids of
// ITexturePropertySource asked through the primitive's surface property
// getters (GetSurfaceInt, GetSurfaceBool, GetSurfaceDouble). A primitive
// that answers ITexturePropertySource itself is asked directly.

#include "render/ports/TexturePropertySource.h"

class CPrimitive;

namespace orvia {

class PrimitiveTextureProperties final : public ITexturePropertySource
{
public:
    // The primitive is not owned and may be null (nothing is answered).
    explicit PrimitiveTextureProperties(CPrimitive* primitive);

    bool GetTextureIntProperty(int id, int surface, int texture, int defaultValue, int* value) const override;
    bool GetTextureBoolProperty(int id, int surface, int texture, bool defaultValue, bool* value) const override;
    bool GetTextureFilterProperty(int id, int surface, int texture, unsigned defaultValue,
                                  unsigned* value) const override;
    bool GetTextureDoubleProperty(int id, int surface, int texture, double defaultValue,
                                  double* value) const override;

private:
    CPrimitive* m_primitive;
    const ITexturePropertySource* m_own;   // the primitive's own answers, when it gives them
};

} // namespace orvia
