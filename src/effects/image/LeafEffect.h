#pragma once

// CLeafEffect: the "Leaf" image effect (kind 3): the picture cut into
// four quarters that peel off from its centre along their diagonals and fly
// out towards their outer corners, each an 8 x 8 net evaluated as a 10 x 10
// mesh.

#include "effects/image/ImageEffect.h"

namespace orvia {

class CLeafEffect : public CImageEffect
{
public:
    static constexpr int32_t kKind = 3;
    CLeafEffect();

protected:
    void BuildField(int32_t fieldIndex, double p, const ImageInfo& info) override;
};

} // namespace orvia
