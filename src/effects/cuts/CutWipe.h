#pragma once

// CCutWipe: the "Wipe" cut: a straight front crosses the picture from one
// side with a soft band of the chosen width behind it (CutGeometry.h); a
// side outside 0..3 draws nothing.

#include "effects/cuts/CutEffect.h"

namespace orvia {

class CCutWipe : public CCutEffect
{
public:
    explicit CCutWipe(std::unique_ptr<CCutEffectParams> params) : CCutEffect(std::move(params)) {}

protected:
    void Draw(int32_t frame, int32_t field) override;
};

} // namespace orvia
