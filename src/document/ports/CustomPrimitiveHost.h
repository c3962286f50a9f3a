#pragma once

// ICustomPrimitiveHost: the plug-in host's part in the canvas document's
// custom objects (the objects a plug-in draws and edits, kept in the
// document's CCustomPrimitiveArray and stored with the message). The host
// tells the plug-in that registered an object's class when the object is
// added, lets the objects of an opened message finish their load, refreshes
// an object through its plug-in, lets the objects update themselves when
// the canvas view updates, and tells the plug-in of an object about to be
// destroyed.
//
// The plug-in host implements it and installs it as a service; without one
// the objects are kept, stored and read back, and nothing else happens.
//
// Implemented by: CCustomObjectEvents (src/plugins/objects/), installed by
// the application beside its registry of object classes

#include <QString>

#include <cstdint>

class CCustomPrimitiveArray;
class CPrimitive;

namespace orvia {

class ICustomPrimitiveHost
{
public:
    virtual ~ICustomPrimitiveHost() = default;

    // An object of the class was added under the id.
    virtual void OnObjectAdded(const QString& className, CPrimitive& object, int32_t id) = 0;
    // The objects of a message that the document opened are all read.
    virtual void OnObjectsLoaded(CCustomPrimitiveArray& objects) = 0;
    // One object (never an empty slot) is refreshed by its plug-in.
    virtual void RefreshObject(const QString& className, CPrimitive& object) = 0;
    // The canvas view updates: the array's objects update themselves.
    virtual void UpdateObjects(CCustomPrimitiveArray& objects) = 0;
    // The object of the class is about to be destroyed (it still exists).
    virtual void OnObjectDestroyed(const QString& className, CPrimitive& object) = 0;
};

} // namespace orvia
