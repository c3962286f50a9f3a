#pragma once

// The table of background operations the canvas view hands to the 2D CG
// library, which keeps backgrounds of its own (colour controls, template
// swatches) without knowing the class: copy (into a new solid black
// background when there is no target), exchange through a stream in the
// direction the background's stream-read flag says, and comparison.

#include "pel/object/Result.h"

class CBackground;

namespace orvia {

namespace pel {
class IStream;
}

struct BackgroundCallbackTable
{
    // Copies `source` into `target` and answers it; without a target a new
    // background (solid, colour 0, alpha 1) that the caller owns.
    CBackground* (*copy)(CBackground* target, const CBackground& source);
    // Reads or writes `background` through `stream` (CBackground::
    // SerializeToStream) as its stream-read flag says.
    pel::HRESULT (*exchange)(CBackground& background, pel::IStream* stream);
    // Whether the two differ (CBackground::Differs).
    bool (*differs)(const CBackground& left, const CBackground& right);
};

const BackgroundCallbackTable& BackgroundCallbacks();

} // namespace orvia
