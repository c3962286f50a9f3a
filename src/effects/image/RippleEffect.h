#pragma once

// CRippleEffect: the "Ripple" image effect (kind 5): concentric ripples
// thrown out from the picture's centre over a grid of triangles, growing
// with p and flat again when the step count comes back to 0.

#include "effects/image/ImageEffect.h"
#include "effects/image/WaveGrid.h"

namespace orvia {

class CRippleEffect : public CImageEffect
{
public:
    static constexpr int32_t kKind = 5;
    CRippleEffect();

    // The wave's step of field index f at progress p, the effect's last
    // field index being `lastIndex`.
    static int32_t Step(int32_t lastIndex, int32_t fieldIndex, double p);

protected:
    bool PrepareLayout(const ImageInfo& info, int32_t firstIndex, int32_t lastIndex) override;
    void BuildField(int32_t fieldIndex, double p, const ImageInfo& info) override;

private:
    image::CWaveGrid m_grid;
    int32_t m_lastIndex = 0;
};

} // namespace orvia
