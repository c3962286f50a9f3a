#pragma once

// ITextStyleSource: the text style of the 3D text objects, as the canvas
// document picks it up for the font bar: a 3D character's font and effect
// block, or a 3D template's caret format and effect block. The 3D text
// subsystem implements it and installs it as a service; without one a
// selected 3D character or template leaves the current style as it is.
//
// Implemented by: the application over the 3D text subsystem
// (src/app/TextStyleSource3D.h)

#include "platform/services/ServiceSlot.h"
#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/effectparams/EFFPAR.h"

class CPrimitive;

namespace orvia {

class ITextStyleSource
{
public:
    virtual ~ITextStyleSource() = default;

    // Fills `font` and `effects` from the primitive (a 3D character or a 3D
    // template); false, with both left as they are, when it has no style to
    // give.
    virtual bool ReadTextStyle(CPrimitive& primitive, LOGFONTA& font, EFFPAR& effects) = 0;
};

} // namespace orvia
