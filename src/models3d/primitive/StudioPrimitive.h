#pragma once

// C3DStudioPrimitive (type 3): a mesh primitive whose model is read from a
// 3D Studio ".3ds" or ".prj" file.

#include "models3d/primitive/3DObjectPrimitive.h"

class C3DStudioPrimitive : public C3DObjectPrimitive
{
public:
    // The primitive the factory makes before it loads a stored one.
    C3DStudioPrimitive();
    // Reads and completes the model of `path` (drawn depth-sorted when
    // asked), then builds its vertex buffer; IsLoaded() tells whether it
    // could ("3D Object Load Failed" when reading it threw).
    C3DStudioPrimitive(const QString& path, bool depthSorted, bool triangleStrip);

    // The mesh's stored form, then the word that marks a model.
    void Serialize(CArchive& ar) override;
};
