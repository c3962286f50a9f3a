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
// extrusions are kept. The cache holds at most kCapacity entries and lets
// the least recently used go first. It is used from any thread that builds
// characters; one lock guards it.

#include "templates3d/characters/extrusion/GlyphExtruder.h"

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

    static ExtrusionCache& Instance();

    // The extrusion kept for the outline and settings; null when none is.
    std::shared_ptr<const ExtrusionResult> Find(const std::shared_ptr<const GlyphOutline>& outline,
                                                const ExtrusionSettings& settings);
    // Keeps an extrusion of the outline with the settings.
    void Store(const std::shared_ptr<const GlyphOutline>& outline, const ExtrusionSettings& settings,
               std::shared_ptr<const ExtrusionResult> result);
    size_t Size() const;
    void Clear();

private:
    using Key = std::tuple<const GlyphOutline*, int32_t, int32_t, double, uint32_t, double, double, double>;
    struct Entry
    {
        std::shared_ptr<const GlyphOutline> outline;
        std::shared_ptr<const ExtrusionResult> result;
        std::list<Key>::iterator use;
    };
    static Key KeyOf(const GlyphOutline* outline, const ExtrusionSettings& settings);

    mutable std::mutex m_lock;   // guards m_entries and m_uses
    std::map<Key, Entry> m_entries;
    // Keys from the most recently used to the least.
    std::list<Key> m_uses;
};

} // namespace orvia::extrusion
