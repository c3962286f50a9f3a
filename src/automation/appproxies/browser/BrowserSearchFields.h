#pragma once

// CBrowserSearchFields: the fields a browser search may name, per asset
// kind, with their positions and kinds; a search on any other name is
// refused before anything is read.

#include "automation/ports/BrowserDatabase.h"

namespace orvia::automation {

class CBrowserSearchFields
{
public:
    // Looks `name` up (any case) among the fields of `kind`; on a match
    // fills the criterion's field (the table's spelling), position and kind.
    static bool Find(BrowserAssetKind kind, const QString& name, BrowserCriterion* criterion);
};

} // namespace orvia::automation
