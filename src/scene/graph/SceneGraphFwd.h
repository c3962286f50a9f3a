#pragma once

// The scene graph by name, for files that only hold or hand on a pointer or
// a reference to it; SceneGraph.h is what its callers use.

class CSceneGraph;
