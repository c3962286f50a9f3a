#pragma once

// ICustomPropertyStore: the plug-in host's custom properties as the element
// proxies reach them: the custom-property object of a qualified name
// ("namespace::name") in an object's property container, found or made
// there (an element's Properties), or only found (a node's). The container is keyed by the object's unique identifier; `kind`
// is the object kind the registered properties are listed for (the
// primitive's type id for a scene element). Without a store no element has
// custom-property objects and Properties answers null.
//
// Implemented by: the plug-in host's custom properties
// (src/plugins/properties/ScriptPropertyStore.h).

#include "platform/services/ServiceSlot.h"

#include <QString>

#include <cstdint>

namespace orvia {
class CDispatchObject;
}

namespace orvia::automation {

class ICustomPropertyStore
{
public:
    virtual ~ICustomPropertyStore() = default;
    // The property object with one reference for the caller; null when
    // none can be found or made.
    virtual CDispatchObject* FindOrAddProperty(const QString& containerKey, const QString& qualifiedName,
                                               int32_t kind) = 0;
    // The property object of a namespace the container already holds, with
    // one reference for the caller; null when it holds none (nothing is
    // added, as a node's Properties asks).
    virtual CDispatchObject* FindProperty(const QString& containerKey, const QString& qualifiedName) = 0;
};

inline ICustomPropertyStore* CustomPropertyStore()
{
    return Service<ICustomPropertyStore>();
}

} // namespace orvia::automation
