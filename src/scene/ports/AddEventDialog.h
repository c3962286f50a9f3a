#pragma once

// IAddEventDialog: the "Add Transition" dialog as the scene runs it when the
// user adds a transition or renames one. The user interface installs it as
// a service (Service<IAddEventDialog>()); without one the command does
// nothing. The dialog itself refuses a name that equals the current name or
// a standard name that is taken; the scene makes an accepted name unique.
//
// Implemented by: CDlgAddEvent (src/ui/eventdialogs/), installed by the application

#include "platform/services/ServiceSlot.h"

#include <QString>

#include <cstdint>

namespace orvia {

// What the dialog starts from and what it gives back.
struct AddEventRecord
{
    // 0: add a new transition; 1: rename the transition named in `name`.
    int32_t mode = 0;
    // The scene's transform set name.
    QString currentName = QStringLiteral("Default");
    // The proposed name in, the chosen name out.
    QString name;
    // Add mode: true to build the transition from the current state of the
    // objects ("&Selected"), false for one without keys ("&Empty").
    bool selected = false;
    // Whether each standard name is still free (the scene has no such transition).
    bool effectInFree = true;
    bool effectOutFree = true;
    bool updateInFree = true;
    bool updateOutFree = true;
};

class IAddEventDialog
{
public:
    virtual ~IAddEventDialog() = default;
    // Shows the dialog; true on OK, with the record filled back.
    virtual bool Run(AddEventRecord& record) = 0;
};

} // namespace orvia
