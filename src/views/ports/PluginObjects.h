#pragma once

// IPluginObjects: the object libraries' kinds of 3D object, as the canvas
// and the automation make them by the kind's name (a bullet entry's part,
// an import of a plug-in object) and read the name back.
//
// Implemented by: the object library manager (plugins/objects3d/PluginExObjManager.h),
// installed at start-up; without it no plug-in object can be made.

#include <QString>

class CNode;
class CPrimitive;
class CSceneGraph;

namespace orvia::views {

class IPluginObjects
{
public:
    virtual ~IPluginObjects() = default;
    // A new node of `scene` holding an object of the library whose object
    // name is `objectName`: named after the kind, its parameters set up by
    // the library. Null when no library has that name.
    virtual CNode* MakePluginObject(CSceneGraph& scene, const QString& objectName) = 0;
    // The object name of a plug-in object; empty for any other primitive.
    virtual QString GetPluginObjectName(const CPrimitive& primitive) const = 0;
};

} // namespace orvia::views
