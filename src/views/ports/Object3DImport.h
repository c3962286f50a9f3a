#pragma once

// I3DObjectImport: the 3D object code's making of the primitive of a 3D
// object file, chosen by the file's kind, with the host GL context current.
// The view names the node after the file and puts it into the canvas.
//
// The application installs it (the 3D models' file loading); without it no
// 3D object file can be loaded: every import fails (and says so).

#include <QString>

#include <memory>

class CPrimitive;

namespace orvia::views {

class I3DObjectImport
{
public:
    virtual ~I3DObjectImport() = default;
    // The file's primitive with its model loaded (its meshes made into
    // triangle strips with `triangleStrips`); null when the file cannot be
    // loaded (the loading has said why).
    virtual std::unique_ptr<CPrimitive> Create3DObject(const QString& file, bool triangleStrips) = 0;
};

} // namespace orvia::views
