#pragma once

// Registers the cameras (types 5, 6, 36), the camera target (29) and the
// lights (7, 8, 9, 10, 37, 38) with the primitive factory, so that messages
// holding them load and new scenes get their camera and lights. The
// application calls it once at start-up with the other subsystems'
// registrations; calling it again changes nothing.
//
// Light makers take the light slot the factory is given (-1 for a light
// about to be loaded); a global light that its scene refuses (it has one
// already) comes back null.

namespace orvia {

void RegisterCameraAndLightPrimitives();

} // namespace orvia
