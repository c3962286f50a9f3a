#pragma once

// CTestOverlayLayer: the overlay layer without a sensor (kind 1): it
// receives no input and marks no touch until one is set; it draws its
// marker.

#include "touch/layers/TouchOverlayLayer.h"

namespace orvia::touch {

class CTestOverlayLayer final : public COverlayLayer
{
public:
    CTestOverlayLayer(int32_t frameBuffer, OutputSource outputs) : COverlayLayer(frameBuffer, kKindTest, std::move(outputs))
    {
        SetDrawTouchLoc(true);
    }
};

} // namespace orvia::touch
