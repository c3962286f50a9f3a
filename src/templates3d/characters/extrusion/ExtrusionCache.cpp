#include "templates3d/characters/extrusion/ExtrusionCache.h"

namespace orvia::extrusion {

ExtrusionCache& ExtrusionCache::Instance()
{
    static ExtrusionCache cache;
    return cache;
}

ExtrusionCache::Key ExtrusionCache::KeyOf(const GlyphOutline* outline, const ExtrusionSettings& settings)
{
    return Key{outline,         settings.cornerStyle, settings.cornerLocation, settings.cornerDepth,
               settings.smoothness, settings.depth,   settings.scaleX,         settings.scaleY};
}

std::shared_ptr<const ExtrusionResult> ExtrusionCache::Find(const std::shared_ptr<const GlyphOutline>& outline,
                                                            const ExtrusionSettings& settings)
{
    if (!outline)
        return nullptr;
    std::lock_guard<std::mutex> guard(m_lock);
    const auto found = m_entries.find(KeyOf(outline.get(), settings));
    if (found == m_entries.end())
        return nullptr;
    m_uses.splice(m_uses.begin(), m_uses, found->second.use);
    return found->second.result;
}

void ExtrusionCache::Store(const std::shared_ptr<const GlyphOutline>& outline, const ExtrusionSettings& settings,
                           std::shared_ptr<const ExtrusionResult> result)
{
    if (!outline || !result)
        return;
    const Key key = KeyOf(outline.get(), settings);
    std::lock_guard<std::mutex> guard(m_lock);
    if (const auto found = m_entries.find(key); found != m_entries.end()) {
        found->second.result = std::move(result);
        m_uses.splice(m_uses.begin(), m_uses, found->second.use);
        return;
    }
    while (m_entries.size() >= kCapacity && !m_uses.empty()) {
        m_entries.erase(m_uses.back());
        m_uses.pop_back();
    }
    m_uses.push_front(key);
    m_entries.emplace(key, Entry{outline, std::move(result), m_uses.begin()});
}

size_t ExtrusionCache::Size() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_entries.size();
}

void ExtrusionCache::Clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_entries.clear();
    m_uses.clear();
}

} // namespace orvia::extrusion
