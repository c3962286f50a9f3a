#pragma once

// CExplosionParams: the Explosion's polar grid (layers: rings, sections:
// sectors) and its two speeds, which are edited and stored but do not change
// the picture. Fade is on by default. Record: version 1, sections, layers,
// rotation speed, translation speed. A stored grid is kept within 1 to 50
// layers and 5 to 50 sections (what the dialog offers, and within the
// effect's fragments).

#include "effects/image/EffectParams2D.h"

namespace orvia {

class CExplosionParams : public CEffectParams2D
{
public:
    static constexpr int32_t kOwnVersion = 1;
    static constexpr int32_t kMinLayers = 1;
    static constexpr int32_t kMinSections = 5;
    static constexpr int32_t kMaxCount = 50;
    CExplosionParams();
    std::unique_ptr<CEffectParams2D> Clone() const override { return std::make_unique<CExplosionParams>(*this); }

    int32_t m_nLayers = 4;
    int32_t m_nSections = 18;
    int32_t m_nTranslationSpeed = 5;
    int32_t m_nRotationSpeed = 5;

protected:
    void SerializeOwn(CArchive& ar) override;
};

} // namespace orvia
