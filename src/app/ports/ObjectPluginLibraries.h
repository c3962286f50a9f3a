#pragma once

// IObjectPluginLibraries: the object plug-in manager, which takes the
// libraries of new object kinds that the "Plugins" folder holds. The
// start-up's plug-in search offers it every file first; a file it does not
// take is loaded as a COM plug-in. Without the service no file is taken.
//
// User-interface thread only (start-up).
//
// Implemented by: the object library manager (plugins/objects3d/PluginExObjManager.h)

#include <QString>

namespace orvia {

class IObjectPluginLibraries
{
public:
    virtual ~IObjectPluginLibraries() = default;
    // True when the file is an object plug-in library and was loaded.
    virtual bool LoadObjectLibrary(const QString& path) = 0;
};

} // namespace orvia
