#pragma once

// CPrimitivePluginHost: the plug-in host as the scene's plug-in object kinds
// reach it (IPluginHost): the loaded plug-ins by ProgID or title, the class
// id a plug-in registered for a kind name (the object-class registry,
// automation's IObjectClasses) and the custom-property registrations
// (CCustomProperties) that give a kind's objects their defaults. Owned by
// the plug-in host and installed with its services.

#include "scene/ports/PrimitivePlugins.h"

namespace orvia::plugins {

class CPluginHost;

class CPrimitivePluginHost : public IPluginHost
{
public:
    explicit CPrimitivePluginHost(CPluginHost& host) : m_host(host) {}

    IPrimitivePlugin* FindPluginByProgID(const QString& progId) override;
    IPrimitivePlugin* FindPluginByTitle(const QString& title) override;
    int32_t LookupObjectType(const QString& kind) override;
    bool HasCustomPropertyDefinitions() override;
    int32_t AddMissingCustomProperties(IPropertyManager& manager, const QString& key, int32_t primitiveType) override;

private:
    CPluginHost& m_host;
};

} // namespace orvia::plugins
