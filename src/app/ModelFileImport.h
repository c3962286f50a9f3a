#pragma once

// CModelFileImport: the canvas view's import of 3D object files, served by
// the 3D models' file loading: a Wavefront, 3D Studio or stored 3D object
// file (by its extension) becomes a mesh primitive with its model loaded.

#include "views/ports/Object3DImport.h"

namespace orvia {

class CModelFileImport final : public views::I3DObjectImport
{
public:
    // Null, after the loading's own message, for a file that gives no model
    // (an unknown extension gives none and says nothing).
    std::unique_ptr<CPrimitive> Create3DObject(const QString& file, bool triangleStrips) override;
};

} // namespace orvia
