#pragma once

// ISceneSettingRegistry: the application's set of custom properties as the
// scene registers its settings in it (key, kind, choices and default), so
// that the property pages and automation can list them. The plug-in host's
// custom-property manager implements it; the application hands it to
// orvia::RegisterSceneSettings at start-up.

#include <QString>

#include <cstdint>

namespace orvia {

class Variant;

class ISceneSettingRegistry
{
public:
    // Kinds of a setting.
    static constexpr int32_t kInteger = 0;
    static constexpr int32_t kText = 1;
    static constexpr int32_t kChoice = 2;
    // The scope of the scene's settings.
    static constexpr int32_t kSceneScope = 7;

    virtual ~ISceneSettingRegistry() = default;
    // `choices` lists a choice's values separated by "."; empty otherwise.
    // True when the setting was registered.
    virtual bool RegisterSetting(const QString& key, int32_t kind, const QString& choices, const Variant& fallback,
                                 int32_t scope) = 0;
};

} // namespace orvia
