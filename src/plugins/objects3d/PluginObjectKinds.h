#pragma once

namespace orvia::plugins {

// Registers the plug-in object with the primitive factory under type ids
// 30 and 32 (both make a CPluginExObject, which reports 32); its library
// is found by the GUID its stream names.
void RegisterPluginObjectKinds();

} // namespace orvia::plugins
