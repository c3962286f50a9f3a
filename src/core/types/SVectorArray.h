#pragma once

// CSVectorArray: growable array of float vectors (the vertices and normals of
// a mesh). A 32-bit word precedes the element pointer.

#include "core/types/GeometryArray.h"
#include "core/types/SVector.h"

class CSVectorArray : public TGeometryArray<CSVector, true>
{
};
