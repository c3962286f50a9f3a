#pragma once

// CCurtainEffect: the "Curtain" image effect (kind 12): the picture as a
// sheet that ripples in concentric waves while it gathers towards one side
// (or the centre line) like a curtain being drawn: at p = 1 the sheet is a
// line just beyond the edge it went to.

#include "effects/image/ImageEffect.h"
#include "effects/image/EffectPiece.h"
#include "effects/image/WaveGrid.h"

namespace orvia {

class CCurtainEffect : public CImageEffect
{
public:
    static constexpr int32_t kKind = 12;
    CCurtainEffect();

    // The sheet at progress p over `steps` field steps (the squeeze and the
    // ripple), and the move of the whole sheet.
    static image::Point2f Move(int32_t direction, double width, double height, double p);
    void Deform(int32_t steps, double p);

protected:
    bool PrepareLayout(const ImageInfo& info, int32_t firstIndex, int32_t lastIndex) override;
    void BuildField(int32_t fieldIndex, double p, const ImageInfo& info) override;

private:
    image::CWaveGrid m_grid;
    int32_t m_steps = 0;
};

} // namespace orvia
