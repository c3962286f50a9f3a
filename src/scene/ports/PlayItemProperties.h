#pragma once

// IPropertyManager: the plug-in property containers of one play item, keyed
// by the GUID text that a primitive keeps as its property key. The plug-in
// host implements it (the property manager); the scene learns its manager
// from the play item that owns it (CSceneGraph::SetPropertyManager) and
// hands it to its primitives. A scene without one answers null and
// primitives then keep no container.
//
// Implemented by: the plug-in host's property manager
// (src/plugins/properties/PropertyManager.h).

#include <QString>

#include <cstdint>

class CPrimitive;
class CPropertyContainer;

namespace orvia {

class Variant;

class IPropertyManager
{
public:
    virtual ~IPropertyManager() = default;

    // Removes and destroys the container registered under the key; nothing
    // when none is. `flags` is 0 for an ordinary removal.
    virtual void RemoveContainer(const QString& key, uint32_t flags) = 0;
    // Whether a container is registered under the key.
    virtual bool HasContainer(const QString& key) const = 0;

    // Named values. A container holds namespaces of named values, per
    // property index (-1 the object as a whole, 1000 a text window itself,
    // other values its text elements). A manager that keeps no values
    // answers with the defaults below: no container, no value.
    //
    // Registers a new container under a new GUID text (braces form); the
    // key, or empty when none could be made.
    virtual QString CreateContainer() { return {}; }
    // The same for a primitive's own container, which takes its kind, its
    // node's name and the defaults registered for the kind.
    virtual QString CreateContainerForPrimitive(CPrimitive* /*primitive*/) { return CreateContainer(); }
    // Copies the container of the key under a new GUID; the new key, or
    // empty when there is no such container.
    virtual QString CloneContainer(const QString& /*key*/) { return {}; }
    // The container of the key for the index, or null.
    virtual CPropertyContainer* GetContainer(const QString& /*key*/, int32_t /*index*/) { return nullptr; }
    // Reads one value; false when the container, the namespace or the name is missing.
    virtual bool GetPropertyValue(const QString& /*key*/, int32_t /*index*/, const QString& /*ns*/,
                                  const QString& /*name*/, Variant* /*value*/) const
    {
        return false;
    }
    // Writes one value, making the namespace when the container has none
    // of that name; false without a container.
    virtual bool SetPropertyValue(const QString& /*key*/, int32_t /*index*/, const QString& /*ns*/,
                                  const QString& /*name*/, const Variant& /*value*/)
    {
        return false;
    }
    // Removes one value; false when it was not there.
    virtual bool RemoveProperty(const QString& /*key*/, int32_t /*index*/, const QString& /*ns*/,
                                const QString& /*name*/)
    {
        return false;
    }
};

} // namespace orvia
