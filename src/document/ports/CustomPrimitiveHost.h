#pragma once

// ICustomPrimitiveHost: the plug-in host's part in the custom objects
// (CCustomPrimitive: the objects a plug-in class draws and edits, kept in
// the canvas document's CCustomPrimitiveArray and stored with the message).
// The host answers the class id the registry of object classes gives a
// class name, says whether a plug-in is loaded, and hands an object's event
// to the plug-in method bound to that event of the object's class:
// created (1) when an object is added to a message and for every object
// once a message file has been read, update (2) when an object is to
// update, destroyed (3) while an object is being destroyed (it still
// exists). Before an object's created event the host gives it the custom
// properties registered for its class, with their defaults.
//
// The plug-in host implements it and installs it as a service; without one
// the objects are kept, stored and read back with the type id of a custom
// object (25), and nothing else happens.
//
// Implemented by: CCustomObjectEvents (src/plugins/objects/), installed by
// the application beside its registry of object classes

#include <QString>

#include <cstdint>

class CCustomPrimitive;

namespace orvia {

class ICustomPrimitiveHost
{
public:
    // The events of a custom object's class.
    enum ObjectEvent : int32_t { kObjectCreated = 1, kObjectUpdate = 2, kObjectDestroyed = 3 };

    virtual ~ICustomPrimitiveHost() = default;

    // The class id of a registered class; false when the name is not registered.
    virtual bool LookupClass(const QString& className, int32_t* classId) const = 0;
    // Whether the plug-in of that ProgID is loaded.
    virtual bool IsPluginLoaded(const QString& progId) const = 0;
    // The event of the object's class to the plug-in method bound to it.
    virtual void FireObjectEvent(ObjectEvent event, CCustomPrimitive& object) = 0;
    // Gives the object the registered custom properties of its class that it
    // lacks, with their defaults. A host without a registry of custom
    // properties gives none.
    virtual void ApplyPropertyDefaults(CCustomPrimitive& /*object*/) {}
};

} // namespace orvia
