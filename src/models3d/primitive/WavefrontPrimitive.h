#pragma once

// CWavefrontPrimitive (type 2): a mesh primitive whose model is read from a
// Wavefront ".obj" file with its ".mtl" material library.

#include "models3d/primitive/3DObjectPrimitive.h"

class CWavefrontPrimitive : public C3DObjectPrimitive
{
public:
    // The primitive the factory makes before it loads a stored one.
    CWavefrontPrimitive();
    // Reads and completes the model of `path`, then builds its vertex
    // buffer; IsLoaded() tells whether it could.
    CWavefrontPrimitive(const QString& path, bool triangleStrip);

    // The mesh's stored form, then the word that marks a model.
    void Serialize(CArchive& ar) override;
};
