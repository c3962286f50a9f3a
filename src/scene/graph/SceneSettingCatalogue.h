#pragma once

// SceneSettingCatalogue: the application's list of registered scene
// settings (key, kind, choices, default, scope), filled at start-up through
// orvia::RegisterSceneSettings, so that the property pages and automation
// can list the settings a scene carries and offer their choices. The
// application owns one and publishes it as a service
// (Service<SceneSettingCatalogue>()).
//
// It also keeps the application's own values of its settings, per scope
// (the application's internal properties: its "_VersionAndBuild" in scope
// 7), which ReadAppVersionAndBuild reads.
//
// Lock: `m_lock` guards the entries and the values; a leaf.

#include "platform/dispatch/Variant.h"
#include "scene/ports/SceneSettingRegistry.h"

#include <QString>
#include <QStringList>

#include <map>
#include <mutex>
#include <optional>
#include <utility>

namespace orvia {

class SceneSettingCatalogue : public ISceneSettingRegistry
{
public:
    struct Entry
    {
        int32_t kind = kInteger;
        QStringList choices; // a choice's values; empty otherwise
        Variant fallback;
        int32_t scope = kSceneScope;
    };

    // Refuses an empty key, an unknown kind, and a choice without values;
    // registering a key again replaces its entry.
    bool RegisterSetting(const QString& key, int32_t kind, const QString& choices, const Variant& fallback,
                         int32_t scope) override;

    std::optional<Entry> Find(const QString& key) const;
    // The registered keys in ascending order.
    QStringList Keys() const;

    // The application's value of a setting in a scope; an empty name is
    // refused. Setting a name again replaces its value.
    bool SetValue(const QString& name, const Variant& value, int32_t scope = kSceneScope);
    std::optional<Variant> Value(const QString& name, int32_t scope = kSceneScope) const;

private:
    mutable std::mutex m_lock; // guards m_entries and m_values
    std::map<QString, Entry> m_entries;
    std::map<std::pair<int32_t, QString>, Variant> m_values;
};

} // namespace orvia
