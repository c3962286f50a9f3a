#pragma once

// The node-export option: whether node files and node streams write every
// transformation of a node (on, as at start) or only its active one. It
// is process-wide; a caller that changes it for one export puts it back.

namespace orvia {

bool GetNodeExportAllTransformations();
void SetNodeExportAllTransformations(bool on);

} // namespace orvia
