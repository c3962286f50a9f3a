#include "text/richtext/BidiResolver.h"

#include <algorithm>
#include <cstddef>

namespace orvia {

namespace {

using C = BidiClass;

bool IsStrong(C c)
{
    return c == C::L || c == C::R || c == C::AL;
}

bool IsNeutral(C c)
{
    return c == C::B || c == C::S || c == C::WS || c == C::ON;
}

// For the neutral rules numbers count as right-to-left.
C StrongDirection(C c)
{
    return (c == C::L) ? C::L : C::R;
}

// W1-W7 on the types of one level run (boundary neutrals already removed).
void ResolveWeakTypes(std::vector<C>& t, C sos)
{
    const size_t n = t.size();
    // W1: a mark takes the type of the character before it.
    for (size_t i = 0; i < n; ++i) {
        if (t[i] == C::NSM)
            t[i] = (i == 0) ? sos : t[i - 1];
    }
    // W2: European numbers after Arabic letters are Arabic numbers. W3: AL is R.
    C lastStrong = sos;
    for (size_t i = 0; i < n; ++i) {
        if (IsStrong(t[i]))
            lastStrong = t[i];
        else if (t[i] == C::EN && lastStrong == C::AL)
            t[i] = C::AN;
    }
    for (C& c : t) {
        if (c == C::AL)
            c = C::R;
    }
    // W4: one separator between two numbers of the same kind joins them.
    for (size_t i = 1; i + 1 < n; ++i) {
        if (t[i] == C::ES && t[i - 1] == C::EN && t[i + 1] == C::EN)
            t[i] = C::EN;
        else if (t[i] == C::CS && t[i - 1] == t[i + 1] && (t[i - 1] == C::EN || t[i - 1] == C::AN))
            t[i] = t[i - 1];
    }
    // W5: terminators next to European numbers become European numbers.
    for (size_t i = 0; i < n; ++i) {
        if (t[i] != C::ET)
            continue;
        size_t end = i;
        while (end < n && t[end] == C::ET)
            ++end;
        const bool touchesNumber = (i > 0 && t[i - 1] == C::EN) || (end < n && t[end] == C::EN);
        if (touchesNumber)
            std::fill(t.begin() + static_cast<std::ptrdiff_t>(i), t.begin() + static_cast<std::ptrdiff_t>(end), C::EN);
        i = end - 1;
    }
    // W6: the remaining separators and terminators are neutral.
    for (C& c : t) {
        if (c == C::ES || c == C::ET || c == C::CS)
            c = C::ON;
    }
    // W7: European numbers in left-to-right context are L.
    lastStrong = sos;
    for (C& c : t) {
        if (c == C::L || c == C::R)
            lastStrong = c;
        else if (c == C::EN && lastStrong == C::L)
            c = C::L;
    }
}

// N1-N2: neutrals between strong types of one direction take it; others take
// the embedding direction.
void ResolveNeutralTypes(std::vector<C>& t, C sos, C embedding)
{
    const size_t n = t.size();
    size_t i = 0;
    while (i < n) {
        if (!IsNeutral(t[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < n && IsNeutral(t[end]))
            ++end;
        const C before = (i == 0) ? sos : StrongDirection(t[i - 1]);
        const C after = (end == n) ? sos : StrongDirection(t[end]);
        const C resolved = (before == after) ? before : embedding;
        std::fill(t.begin() + static_cast<std::ptrdiff_t>(i), t.begin() + static_cast<std::ptrdiff_t>(end), resolved);
        i = end;
    }
}

} // namespace

std::vector<uint8_t> BidiResolver::ResolveLevels(const std::vector<BidiClass>& classes, uint8_t baseLevel)
{
    baseLevel &= 1;
    const C direction = baseLevel ? C::R : C::L;
    // X9: boundary neutrals take no part; remember where the others are.
    std::vector<size_t> kept;
    std::vector<C> types;
    kept.reserve(classes.size());
    types.reserve(classes.size());
    for (size_t i = 0; i < classes.size(); ++i) {
        if (classes[i] != C::BN) {
            kept.push_back(i);
            types.push_back(classes[i]);
        }
    }
    ResolveWeakTypes(types, direction);
    ResolveNeutralTypes(types, direction, direction);

    std::vector<uint8_t> levels(classes.size(), baseLevel);
    for (size_t k = 0; k < kept.size(); ++k) {
        const C c = types[k];
        uint8_t level = baseLevel;
        if (baseLevel == 0)
            level = (c == C::R) ? 1 : (c == C::AN || c == C::EN) ? 2 : 0;   // I1
        else
            level = (c == C::L || c == C::EN || c == C::AN) ? 2 : 1;          // I2
        levels[kept[k]] = level;
    }
    for (size_t i = 0; i < classes.size(); ++i) {
        if (classes[i] == C::BN)
            levels[i] = (i == 0) ? baseLevel : levels[i - 1];
    }
    return levels;
}

void BidiResolver::ResetLineEndLevels(const std::vector<BidiClass>& classes, std::vector<uint8_t>& levels,
                                      size_t begin, size_t end, uint8_t baseLevel)
{
    baseLevel &= 1;
    end = std::min(end, std::min(classes.size(), levels.size()));
    // Walk backwards: white space (and boundary neutrals) that runs up to the
    // line end or to a separator goes back to the base level.
    bool trailing = true;
    for (size_t i = end; i > begin; --i) {
        const C c = classes[i - 1];
        if (c == C::S || c == C::B) {
            levels[i - 1] = baseLevel;
            trailing = true;
        } else if (trailing && (c == C::WS || c == C::BN)) {
            levels[i - 1] = baseLevel;
        } else {
            trailing = false;
        }
    }
}

std::vector<int32_t> BidiResolver::VisualOrder(const std::vector<uint8_t>& runLevels)
{
    std::vector<int32_t> order(runLevels.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int32_t>(i);
    if (runLevels.empty())
        return order;
    const uint8_t highest = *std::max_element(runLevels.begin(), runLevels.end());
    uint8_t lowestOdd = 255;
    for (uint8_t level : runLevels) {
        if (level & 1)
            lowestOdd = std::min(lowestOdd, level);
    }
    if (lowestOdd == 255)
        return order;
    // Levels travel with the runs they belong to as runs are reversed.
    std::vector<uint8_t> levels = runLevels;
    for (int level = highest; level >= lowestOdd; --level) {
        size_t i = 0;
        while (i < levels.size()) {
            if (levels[i] < level) {
                ++i;
                continue;
            }
            size_t end = i;
            while (end < levels.size() && levels[end] >= level)
                ++end;
            std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i), order.begin() + static_cast<std::ptrdiff_t>(end));
            std::reverse(levels.begin() + static_cast<std::ptrdiff_t>(i), levels.begin() + static_cast<std::ptrdiff_t>(end));
            i = end;
        }
    }
    return order;
}

} // namespace orvia
