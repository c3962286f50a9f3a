#pragma once

// The internal named properties every object kind may carry, registered
// with the custom-property manager's definitions (ports/PropertyDefinitions.h):
// the standard ones once at start-up, the six render options while a
// message's objects are read. Each answers how many registrations (or
// removals) the manager accepted; 0 without a manager (null: the installed
// one, Service<IPropertyDefinitions>()).

class CSceneGraph;

namespace orvia {

class IPropertyDefinitions;

// "_UI_TextColor", "_3D Geometry Files", ... "_Wavefront Materials": 35 rows.
unsigned RegisterStandardProperties(IPropertyDefinitions* manager = nullptr);
// "Wireframe", "Draw Backfaces", "Depth Test", "Depth Write", "Lighting",
// "_3DChar Depth", for the objects of `scene`'s document.
unsigned RegisterRenderOptionProperties(CSceneGraph* scene, IPropertyDefinitions* manager = nullptr);
unsigned UnregisterRenderOptionProperties(IPropertyDefinitions* manager = nullptr);

} // namespace orvia
