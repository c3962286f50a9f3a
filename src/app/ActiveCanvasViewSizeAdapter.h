#pragma once

// CActiveCanvasViewSizeAdapter: the active canvas view's client size
// (orvia::IActiveCanvasViewSize), looked up at each call. Keeps no state.

#include "output/ports/ActiveCanvasViewSize.h"

namespace orvia {

class CActiveCanvasViewSizeAdapter : public IActiveCanvasViewSize
{
public:
    bool GetClientSize(int32_t* width, int32_t* height) const override;
};

} // namespace orvia
