#pragma once

// IPropertyManagerFactory: makes the property manager of each new play
// item, whose scene's objects keep their custom properties in it. The
// plug-in host implements it and installs it as a service; without one a
// play item has no manager and its objects keep no properties.
//
// Implemented by: the plug-in host's property service
// (src/plugins/properties/PluginPropertyService.h).

#include <memory>

namespace orvia {

class IPropertyManager;

class IPropertyManagerFactory
{
public:
    virtual ~IPropertyManagerFactory() = default;
    virtual std::unique_ptr<IPropertyManager> CreatePropertyManager() = 0;
};

} // namespace orvia
