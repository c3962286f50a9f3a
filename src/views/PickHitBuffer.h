#pragma once

// CPickHitBuffer: the words GL's selection mode writes its hit records into
// (name count, minimum depth, maximum depth, the names), and the number of
// records of the last pick.
//
// A pick starts with 512 words. When a pass fills them (GL then answers -1:
// the records did not fit and none are kept), the buffer doubles and the
// pass runs again, up to kMaxWords; a marquee over hundreds of objects
// therefore still sees every hit. The records are read back with bounds
// checks: a record that claims more names than the buffer holds ends the walk.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace orvia::views {

class CPickHitBuffer
{
public:
    static constexpr uint32_t kInitialWords = 512;
    static constexpr uint32_t kMaxWords = 1u << 22;

    struct HitRecord
    {
        uint32_t minDepth = 0;
        uint32_t maxDepth = 0;
        std::span<const uint32_t> names;
    };

    CPickHitBuffer();

    // Runs `draw` in GL's selection mode into the buffer (the caller sets
    // up the name stack and the matrices inside `draw`): the buffer grows
    // and the pass is repeated while the records do not fit. The number of
    // hit records kept (0 when they never fit).
    int32_t Select(const std::function<void()>& draw);

    int32_t GetHitCount() const { return m_hitCount; }
    uint32_t GetSize() const { return static_cast<uint32_t>(m_words.size()); }
    // How many passes the last Select drew (more than 1 after growing).
    int32_t GetPassCount() const { return m_passes; }
    // The records of the last pick, in GL's order.
    std::vector<HitRecord> Records() const;
    // Forgets the last pick.
    void Clear() { m_hitCount = 0; }

private:
    std::vector<uint32_t> m_words;
    int32_t m_hitCount = 0;
    int32_t m_passes = 0;
};

} // namespace orvia::views
