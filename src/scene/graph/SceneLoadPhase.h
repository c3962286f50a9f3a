#pragma once

// CSceneLoadPhase: what the scene graph is building from a stream, for the
// whole process: kMessage while a scene reads a message stream (LoadScene),
// kNodeTree while nodes arrive through the node-tree stream (a paste, a node
// file, an automation node stream), kNone otherwise. Plug-in texture names
// read meanwhile share the instances the current scene already uses (the
// plug-in host's ResolvePluginTextureName).
//
// A load sets its phase for its own duration and puts back the one before
// (a load inside a load returns to the outer one).

#include <cstdint>

class CSceneLoadPhase
{
public:
    enum Phase : int32_t
    {
        kNone = 0,
        kMessage = 1,
        // Names in a node-tree stream may be this run's already (a paste):
        // such a name the current scene uses stays as it is.
        kNodeTree = 2,
    };

    explicit CSceneLoadPhase(Phase phase);
    ~CSceneLoadPhase();
    CSceneLoadPhase(const CSceneLoadPhase&) = delete;
    CSceneLoadPhase& operator=(const CSceneLoadPhase&) = delete;

    static Phase Current();

private:
    Phase m_previous;
};
