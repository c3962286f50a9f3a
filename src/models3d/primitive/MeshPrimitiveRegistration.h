#pragma once

// Registers the mesh primitives (the Wavefront object, type 2, the 3D
// Studio object, type 3, the COLLADA mesh, type 35, and the picture card,
// type 42) with the primitive factory, so that messages holding them load. The application calls it once at start-up with the other
// subsystems' registrations; calling it again changes nothing.

namespace orvia {

void RegisterMeshPrimitives();

} // namespace orvia
