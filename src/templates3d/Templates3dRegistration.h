#pragma once

// The 3D text templates' kinds in the primitive factory: 3D characters
// (type 1) and 3D templates (type 24).

namespace orvia {

void RegisterTemplates3dPrimitives();

} // namespace orvia
