#pragma once

// CCutPageTurn: the "Page Turn" cut: the picture peels off like a page from a
// corner or an edge, an 8 x 8 grid of control points evaluated on a 24 x 24
// mesh (PageCurlGeometry.h); both sides of the page are seen. A direction
// outside 0..7 draws the page flat.

#include "effects/cuts/CutEffect.h"

namespace orvia {

class CCutPageTurn : public CCutEffect
{
public:
    explicit CCutPageTurn(std::unique_ptr<CCutEffectParams> params) : CCutEffect(std::move(params)) {}

protected:
    void Draw(int32_t frame, int32_t field) override;
};

} // namespace orvia
