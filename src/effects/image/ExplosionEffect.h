#pragma once

// CExplosionEffect: the "Explosion" image effect (kind 2): the picture cut
// into triangles on a polar grid (layers x sections, plus the four corner
// triangles) that fly outwards from the centre, the farther out the faster,
// each spinning at its own rates about its own centre. Every build draws a
// new set of fragments.

#include "effects/image/EffectRandom.h"
#include "effects/image/ExplosionGeometry.h"
#include "effects/image/ImageEffect.h"

#include <vector>

namespace orvia {

class CExplosionEffect : public CImageEffect
{
public:
    static constexpr int32_t kKind = 2;
    CExplosionEffect();

    // Draws a new set of random fragments from the current grid.
    void BuildFragments();

protected:
    bool PrepareLayout(const ImageInfo& info, int32_t firstIndex, int32_t lastIndex) override;
    void BuildField(int32_t fieldIndex, double p, const ImageInfo& info) override;

private:
    std::vector<image::ExplosionFragment> m_fragments;
    CEffectRandom m_random;
    int32_t m_firstIndex = 0;
    int32_t m_lastIndex = 0;
};

} // namespace orvia
