#pragma once

// Registers the 2D image with the primitive factory (type 4, "2D Image"), so
// that the scene loader and the editor can make one from its type id. The
// application calls it once at start-up, with the other subsystems'
// registrations; calling it again changes nothing.

namespace orvia {

void RegisterImagePrimitive();

} // namespace orvia
