#pragma once

// IPreferencePages: the preference pages ("Preferences") the operator edits
// the preference store in. They run modally on the user-interface thread
// and change the store's fields only when closed with OK. The property pages
// of the user interface implement it and install it as a service; without
// one the command "Modify preferences" is answered as cancelled.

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
