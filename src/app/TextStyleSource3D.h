#pragma once

// CTextStyleSource3D: the text style of the 3D text objects for the canvas
// document's font bar (orvia::ITextStyleSource): a 3D character's font with
// its template's effect record, a 3D template's default font (the format at
// its caret) with its effect record. The application installs it at
// start-up; it keeps no state.

#include "document/ports/TextStyleSource.h"

namespace orvia {

class CTextStyleSource3D : public ITextStyleSource
{
public:
    // False, both left as they were, for another primitive, a character
    // without font data or one outside a template.
    bool ReadTextStyle(CPrimitive& primitive, LOGFONTA& font, EFFPAR& effects) override;
};

} // namespace orvia
