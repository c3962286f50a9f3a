#pragma once

// IFindReplace: the main frame's find-and-replace object (made by its
// find-and-replace command). A message that was opened restarts its search
// position, so that the next find starts at the beginning of the new
// message. The main frame installs it as a service while the object exists;
// without it there is no search to restart.
//
// Implemented by: orvia::ui::CWideFindReplace (src/ui/texttools/), the main
// frame's Find command

#include "platform/services/ServiceSlot.h"

#include <QString>

namespace orvia {

class IFindReplace
{
public:
    virtual ~IFindReplace() = default;
    // Restarts the search position.
    virtual void ResetSearch() = 0;
    // The texts searched for and put in their place (named by the undo
    // events of replacements).
    virtual QString GetFindText() const { return {}; }
    virtual QString GetReplaceText() const { return {}; }
};

} // namespace orvia
