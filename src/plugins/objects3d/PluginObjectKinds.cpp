#include "plugins/objects3d/PluginObjectKinds.h"

#include "plugins/objects3d/PluginExObject.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"

namespace orvia::plugins {

namespace {

std::unique_ptr<CPrimitive> MakeStoredPluginObject(int32_t, int32_t)
{
    return std::make_unique<CPluginExObject>();
}

} // namespace

void RegisterPluginObjectKinds()
{
    orvia::ServiceOrDefault<PrimitiveFactory>().Register(ptype::PluginExObject, &MakeStoredPluginObject);
    orvia::ServiceOrDefault<PrimitiveFactory>().Register(ptype::PluginObject, &MakeStoredPluginObject);
}

} // namespace orvia::plugins
