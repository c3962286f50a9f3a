#pragma once

// IPropertyDefinitions: the definitions of the internal named properties of
// object kinds (name, kind, default value, allowed values, the type ids that
// carry them), kept by the custom-property manager. The standard properties
// and the render options are registered through it (StandardProperties.h).
// Registering a name again adds its type ids to the definition it has.
//
// Implemented by: the plug-in host's property service
// (src/plugins/properties/PluginPropertyService.h).

#include "platform/dispatch/Variant.h"

#include <QString>

#include <cstdint>
#include <vector>

class CSceneGraph;

namespace orvia {

struct PropertyDefinition
{
    // The kinds of value a definition holds.
    static constexpr int32_t kText = 0;
    static constexpr int32_t kInteger = 1;
    static constexpr int32_t kReal = 2;
    static constexpr int32_t kChoice = 3;  // text, one of the allowed values

    QString name;
    int32_t kind = kText;
    Variant defaultValue;
    // A choice's values separated by full stops ("False.True"); empty: any text.
    QString allowedValues;
    // -1 stands for every kind of object.
    std::vector<int32_t> typeIds;
};

class IPropertyDefinitions
{
public:
    virtual ~IPropertyDefinitions() = default;
    // Registers (or widens) a definition for the objects of `scene`'s
    // document (may be null); false when it cannot be kept.
    virtual bool RegisterDefinition(const PropertyDefinition& definition, CSceneGraph* scene) = 0;
    // Removes the definition of the name; 1 when there was one, else 0.
    virtual int32_t RemoveDefinition(const QString& name) = 0;
};

} // namespace orvia
