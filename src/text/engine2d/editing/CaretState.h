#pragma once

// CaretState: where typing goes in a window and with what: the caret's free
// row and column (the index among the row's elements before which text goes
// in), the selection anchor, the template region being edited (0: the free
// text), the font and effects of text typed next, and the insert/overwrite
// mode. Kept by the display-list object and stored with the content.

#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/effectparams/EFFPAR.h"

#include <cstdint>

namespace orvia::engine2d {

struct CaretState
{
    uint16_t row = 1;
    int32_t column = 0;
    bool hasAnchor = false;
    uint16_t anchorRow = 1;
    int32_t anchorColumn = 0;
    int32_t activeRegion = 0;
    LOGFONTA font = DefaultLogFont();
    EFFPAR effects;
    bool overwrite = false;
};

} // namespace orvia::engine2d
