#include "scene/graph/SceneSettingCatalogue.h"

namespace orvia {

bool SceneSettingCatalogue::RegisterSetting(const QString& key, int32_t kind, const QString& choices,
                                            const Variant& fallback, int32_t scope)
{
    if (key.isEmpty() || kind < kInteger || kind > kChoice) {
        return false;
    }
    Entry entry;
    entry.kind = kind;
    entry.fallback = fallback;
    entry.scope = scope;
    if (kind == kChoice) {
        entry.choices = choices.split(QLatin1Char('.'), Qt::SkipEmptyParts);
        if (entry.choices.isEmpty()) {
            return false;
        }
    }
    std::lock_guard<std::mutex> guard(m_lock);
    m_entries[key] = std::move(entry);
    return true;
}

std::optional<SceneSettingCatalogue::Entry> SceneSettingCatalogue::Find(const QString& key) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto it = m_entries.find(key);
    if (it == m_entries.end()) {
        return std::nullopt;
    }
    return it->second;
}

QStringList SceneSettingCatalogue::Keys() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    QStringList keys;
    for (const auto& [key, entry] : m_entries) {
        keys.push_back(key);
    }
    return keys;
}

bool SceneSettingCatalogue::SetValue(const QString& name, const Variant& value, int32_t scope)
{
    if (name.isEmpty()) {
        return false;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    m_values[{scope, name}] = value;
    return true;
}

std::optional<Variant> SceneSettingCatalogue::Value(const QString& name, int32_t scope) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto it = m_values.find({scope, name});
    if (it == m_values.end()) {
        return std::nullopt;
    }
    return it->second;
}

} // namespace orvia
