#pragma once

// The log channels of the plug-in host and the log text of a value.

#include "platform/dispatch/Variant.h"

#include <QString>

namespace orvia::plugins {

inline constexpr const char* kPluginChannel = "Plugin";
inline constexpr const char* kStatusChannel = "StatusText";
inline constexpr const char* kEventChannel = "PluginEvent";

// A value as the log lines show it (empty when it has no text).
inline QString PluginLogText(const Variant& value)
{
    QString text;
    if (value.ChangeTypeToString(&text) < 0)
        return {};
    return text;
}

} // namespace orvia::plugins
