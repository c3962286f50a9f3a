#pragma once

// IFileTypes: the application's table of the file kinds its file dialogs
// offer (message, effects, movie and image kinds, closed by "All Files"),
// which plug-ins extend with kinds of their own. Built on first use; it
// lives for the process.
//
// Implemented by: the export engine's file-type table (not built yet).
// Without it no file kind can be added.

#include "platform/services/ServiceSlot.h"

#include <QString>

#include <cstdint>

namespace orvia::automation {

class IAutomationPlugin;

class IFileTypes
{
public:
    // The group of the kinds plug-ins register, and the flag that says the
    // entry holds the plug-in that registered it.
    static constexpr int32_t kPluginGroup = 22;
    static constexpr uint32_t kPluginOwned = 0x4;

    virtual ~IFileTypes() = default;
    // Adds a file kind. A kind of the plug-in group needs an extension, a
    // description and a plug-in, and is refused when an entry with the same
    // extension and description (letter case aside) stands before "All
    // Files"; it goes in just before that entry. True when it was added.
    virtual bool AddFileType(int32_t group, const QString& extension, const QString& description, uint32_t flags,
                             IAutomationPlugin* plugin) = 0;
};

inline IFileTypes* FileTypes()
{
    return Service<IFileTypes>();
}

} // namespace orvia::automation
