#pragma once

// IPreferencePages: the preference pages ("Preferences") the operator edits
// the preference store in. They run modally on the user-interface thread
// and write every page into the store's fields when closed with OK (closed
// otherwise, at most the page in view keeps its edits there). The main frame
// writes the store to the settings only after OK. The preferences dialog of
// the user interface (src/ui/QtPreferencePages.h) implements it and is
// installed as a service with the main window; without one the command
// "Modify preferences" is answered as cancelled.

#include <QString>

namespace orvia {

class CPreferences;

class IPreferencePages
{
public:
    virtual ~IPreferencePages() = default;
    // Runs the pages with `caption` over `preferences`; true when they were
    // closed with OK.
    virtual bool Run(const QString& caption, CPreferences& preferences) = 0;
};

} // namespace orvia
