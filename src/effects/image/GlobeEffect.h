#pragma once

// CGlobeEffect: the "Globe" image effect (kind 14): the whole picture
// mapped onto a sphere (its centre facing the viewer, t = 0 at the top
// pole) that spins about one axis, faster as the effect runs: the turn
// grows with p squared, speed turns at p = 1.

#include "effects/image/ImageEffect.h"

namespace orvia {

class CGlobeEffect : public CImageEffect
{
public:
    static constexpr int32_t kKind = 14;
    CGlobeEffect();

protected:
    void BuildField(int32_t fieldIndex, double p, const ImageInfo& info) override;
    bool PrepareLayout(const ImageInfo& info, int32_t firstIndex, int32_t lastIndex) override;
    // The picture's texture border is toggled while the sphere's fields are
    // built, and toggled back after the last one.
    void BeginBuild(int32_t firstIndex, int32_t lastIndex) override;
    void EndBuild() override;

private:
    int32_t m_steps = 0;
    bool m_bBorderToggled = false;  // the owner's texture border is toggled for the build
};

} // namespace orvia
