#pragma once

// The small bitmap font the manipulator's axis labels ("x", "-y", ...) are
// drawn with: one display list per character code from 32 to 127 in the
// view's context, as the axis handles call them. Characters other than the
// labels' own draw nothing and only advance.

#include <cstdint>

namespace orvia::views {

class CAxisLabelFont
{
public:
    CAxisLabelFont() = default;
    // The lists go with the context they were made in, which must be
    // current here when they were made.
    ~CAxisLabelFont();
    CAxisLabelFont(const CAxisLabelFont&) = delete;
    CAxisLabelFont& operator=(const CAxisLabelFont&) = delete;

    // The list of character code 32 (made in the current context on first
    // use), or 0 when no list could be made.
    uint32_t Base();
    bool IsMade() const { return m_base != 0; }
    // Drops the lists without deleting them (their context is not current;
    // they go with it).
    void Forget() { m_base = 0; }

    static constexpr int32_t kFirstCode = 32;
    static constexpr int32_t kCodeCount = 96;

private:
    uint32_t m_base = 0;
};

} // namespace orvia::views
