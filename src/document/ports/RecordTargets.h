#pragma once

// IRecordTargets: the record dialog's targets whose objects live above the
// canvas document: the clip panel's clip control file (kind 5, the numbered
// ".ccf" in the clip-files folder), the clock/timer dialog's timers (6), the
// macro library (7), the open playlist (9, the numbered ".ply" in the
// playlists folder), the squeezeback settings (11) and the plug-ins chosen
// in slots 1 to 6 (13 to 18). (The template data message, 19, goes through
// TemplateDataRecorder.h.) The application installs one object that
// answers for the targets whose owners exist; without it none of these
// targets can be chosen and a record to one of them fails.
//
// Implemented by: the plug-in host for the plug-in slots (src/plugins/host/PluginHost.h),
// wrapped by src/app/SdBoardTools.h, which answers the squeezeback target (11), and by
// src/app/ClipPanelAdapter.h, which answers the clip control file (5), and by
// src/app/RecordTargetOwners.h, which answers the timers (6), the macro library
// (7) and the playlist (9); each hands the others on.

#include "platform/services/ServiceSlot.h"

#include <QString>

#include <cstdint>

namespace orvia {

class IRecordTargets
{
public:
    virtual ~IRecordTargets() = default;
    // Whether the target's object exists and has something to record.
    virtual bool CanRecord(int32_t kind) const = 0;
    // Writes the target into the file; false when it failed (the owner
    // reports its own failure).
    virtual bool Record(int32_t kind, const QString& path) = 0;
    // The name the record dialog shows for the target (the plug-in of a
    // plug-in slot); empty when it has none.
    virtual QString TargetName(int32_t kind) const
    {
        (void)kind;
        return {};
    }
};

} // namespace orvia
