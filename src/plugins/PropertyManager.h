#pragma once

// IPropertyManager: the plug-in property containers of one play item, keyed
// by the GUID text that a primitive keeps as its property key. The plug-in
// host implements it (the property manager); the scene learns its manager
// from the play item that owns it (CSceneGraph::SetPropertyManager) and
// hands it to its primitives. A scene without one answers null and
// primitives then keep no container.

#include <QString>

#include <cstdint>

namespace orvia {

class IPropertyManager
{
public:
    virtual ~IPropertyManager() = default;

    // Removes and destroys the container registered under the key; nothing
    // when none is. `flags` is 0 for an ordinary removal.
    virtual void RemoveContainer(const QString& key, uint32_t flags) = 0;
    // Whether a container is registered under the key.
    virtual bool HasContainer(const QString& key) const = 0;
};

} // namespace orvia
