#pragma once

// Registers the mesh primitives read from model files (the Wavefront
// object, type 2, and the 3D Studio object, type 3) with the primitive factory, so that messages holding
// them load. The application calls it once at start-up with the other
// subsystems' registrations; calling it again changes nothing.

namespace orvia {

void RegisterMeshPrimitives();

} // namespace orvia
