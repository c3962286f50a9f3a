#pragma once

// The timeline's "Show Local Nodes" switch, one for the whole program: while
// it is on, a scene at rest on the canvas draws only the nodes of its active
// transition. The timeline bar's tab menu toggles it; the scene's render
// walks read it (SceneRender.cpp).

namespace orvia {

void SetShowLocalNodes(bool on);
bool IsShowingLocalNodes();

} // namespace orvia
