#pragma once

// I3DObjectImport: the 3D object code's loading of a 3D object file into the
// canvas, with the host GL context current.
//
// A service of the 3D model subsystem; without it (not built yet) no 3D
// object file can be loaded: every import fails (and says so).

#include <QString>

namespace orvia::views {

class I3DObjectImport
{
public:
    virtual ~I3DObjectImport() = default;
    // Loads the file; false when it cannot be loaded.
    virtual bool Import3DObject(const QString& file) = 0;
};

} // namespace orvia::views
