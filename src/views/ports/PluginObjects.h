#pragma once

// IPluginObjects: the object libraries' kinds of 3D object, as the canvas
// and the automation make them by the kind's name (a bullet entry's part,
// an import of a plug-in object) and read the name back.
//
// Implemented by: the object library manager (plugins/objects3d/PluginExObjManager.h),
// installed at start-up; without it no plug-in object can be made.

#include <QString>

class CNode;
class QWidget;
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

// IPluginObjectPicker: the canvas's "Add a 3D Primitive" choice of which
// library's kind of object to insert.
//
// Implemented by: the object picker (plugins/objects3d/dialogs/PluginObjectPicker.h),
// installed at start-up; without it the canvas inserts no plug-in object.
class IPluginObjectPicker
{
public:
    virtual ~IPluginObjectPicker() = default;
    // Asks the operator for a kind of object over `parent`; the chosen
    // kind's object name, or empty when cancelled or nothing was chosen.
    virtual QString ChooseObjectName(QWidget* parent) = 0;
};

} // namespace orvia::views
