#include "templates3d/characters/extrusion/ExtrusionCache.h"

namespace orvia::extrusion {

std::unique_ptr<ExtrusionCache> ExtrusionCache::MakeProcessDefault()
{
    return std::unique_ptr<ExtrusionCache>(new ExtrusionCache());
}

ExtrusionCache::ExtrusionCache(size_t capacity, size_t byteBudget) : m_capacity(capacity), m_byteBudget(byteBudget) {}

size_t ExtrusionCache::BytesOf(const ExtrusionResult& result)
{
    size_t bytes = sizeof(ExtrusionResult);
    bytes += result.mesh.positions.size() * sizeof(result.mesh.positions[0]);
    bytes += result.mesh.normals.size() * sizeof(result.mesh.normals[0]);
    bytes += result.mesh.triangles.size() * sizeof(ExtrudedTriangle);
    for (const Contour& contour : result.contours)
        bytes += contour.size() * sizeof(Point2);
    return bytes;
}

void ExtrusionCache::MakeRoom(size_t incoming)
{
    while (!m_uses.empty() && (m_entries.size() + 1 > m_capacity || m_bytes + incoming > m_byteBudget)) {
        const auto oldest = m_entries.find(m_uses.back());
        m_bytes -= oldest->second.bytes;
        m_entries.erase(oldest);
        m_uses.pop_back();
    }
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
    const size_t bytes = BytesOf(*result);
    // An extrusion larger than the whole budget is not kept.
    if (bytes > m_byteBudget || m_capacity == 0)
        return;
    const Key key = KeyOf(outline.get(), settings);
    std::lock_guard<std::mutex> guard(m_lock);
    if (const auto found = m_entries.find(key); found != m_entries.end()) {
        m_bytes -= found->second.bytes;
        m_uses.erase(found->second.use);
        m_entries.erase(found);
    }
    MakeRoom(bytes);
    m_uses.push_front(key);
    m_entries.emplace(key, Entry{outline, std::move(result), bytes, m_uses.begin()});
    m_bytes += bytes;
}

size_t ExtrusionCache::Size() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_entries.size();
}

size_t ExtrusionCache::Bytes() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_bytes;
}

void ExtrusionCache::Clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_entries.clear();
    m_uses.clear();
    m_bytes = 0;
}

} // namespace orvia::extrusion
