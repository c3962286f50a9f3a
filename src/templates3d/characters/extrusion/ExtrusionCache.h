#pragma once

// ExtrusionCache: the process's extruded glyphs, so that a glyph of one font
// extruded with one set of settings is extruded once: the next character
// that shows it copies the mesh instead of flattening, tessellating and
// extruding the outline again (a page of text shows the same few dozen
// glyphs over and over).
//
// An entry is found by the glyph font cache's outline of the glyph (the
// entry keeps that outline, so that no other outline can take its address
// while the entry lives) and every extrusion setting. Only successful
// extrusions are kept. The cache holds at most kCapacity entries and
// kByteBudget bytes of meshes and contours, and lets the least recently used
// go first. It is used from any thread that builds characters; one lock
// guards it.

#include "templates3d/characters/extrusion/GlyphExtruder.h"
#include "platform/services/ServiceSlot.h"

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

namespace orvia::extrusion {

class ExtrusionCache
{
public:
    static constexpr size_t kCapacity = 2048;
    static constexpr size_t kByteBudget = size_t{64} << 20;

    // The process's cache when none is installed (ServiceOrDefault<ExtrusionCache>()).
    static std::unique_ptr<ExtrusionCache> MakeProcessDefault();
    explicit ExtrusionCache(size_t capacity = kCapacity, size_t byteBudget = kByteBudget);

    // The bytes an extrusion keeps in its mesh and contours.
    static size_t BytesOf(const ExtrusionResult& result);

    // The extrusion kept for the outline and settings; null when none is.
    std::shared_ptr<const ExtrusionResult> Find(const std::shared_ptr<const GlyphOutline>& outline,
                                                const ExtrusionSettings& settings);
    // Keeps an extrusion of the outline with the settings.
    void Store(const std::shared_ptr<const GlyphOutline>& outline, const ExtrusionSettings& settings,
               std::shared_ptr<const ExtrusionResult> result);
    size_t Size() const;
    size_t Bytes() const;
    void Clear();

private:
    using Key = std::tuple<const GlyphOutline*, int32_t, int32_t, double, uint32_t, double, double, double>;
    struct Entry
    {
        std::shared_ptr<const GlyphOutline> outline;
        std::shared_ptr<const ExtrusionResult> result;
        size_t bytes = 0;
        std::list<Key>::iterator use;
    };
    static Key KeyOf(const GlyphOutline* outline, const ExtrusionSettings& settings);
    // Inside m_lock: the least recently used entries go until `incoming`
    // more bytes and one more entry fit.
    void MakeRoom(size_t incoming);

    const size_t m_capacity;
    const size_t m_byteBudget;

    mutable std::mutex m_lock;   // guards m_entries, m_uses and m_bytes
    std::map<Key, Entry> m_entries;
    size_t m_bytes = 0;
    // Keys from the most recently used to the least.
    std::list<Key> m_uses;
};

} // namespace orvia::extrusion
