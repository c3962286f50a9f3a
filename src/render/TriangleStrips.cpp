#include "render/TriangleStrips.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <utility>

namespace orvia {

namespace {

using Triangle = std::array<uint32_t, 3>;

// Triangles by their directed edges, for finding the one that continues a strip.
class EdgeIndex
{
public:
    explicit EdgeIndex(const std::vector<Triangle>& triangles)
    {
        for (size_t t = 0; t < triangles.size(); ++t) {
            for (int corner = 0; corner < 3; ++corner)
                m_byEdge.emplace(std::make_pair(triangles[t][corner], triangles[t][(corner + 1) % 3]), t);
        }
    }

    // An unused triangle holding the directed edge a -> b; -1 when none.
    long Find(uint32_t a, uint32_t b, const std::vector<bool>& used) const
    {
        auto [first, last] = m_byEdge.equal_range(std::make_pair(a, b));
        for (auto it = first; it != last; ++it) {
            if (!used[it->second])
                return static_cast<long>(it->second);
        }
        return -1;
    }

private:
    std::multimap<std::pair<uint32_t, uint32_t>, size_t> m_byEdge;
};

// The corner of a triangle that is neither a nor b.
uint32_t Third(const Triangle& triangle, uint32_t a, uint32_t b)
{
    for (uint32_t v : triangle) {
        if (v != a && v != b)
            return v;
    }
    return triangle[0];
}

// Grows a run from a starting triangle whose corners come in the order
// given: each next triangle shares the last two strip vertices with the
// winding its strip position asks for. The triangles taken are marked used
// and listed in *taken.
std::vector<uint32_t> GrowRun(const Triangle& first, size_t start, const std::vector<Triangle>& triangles,
                              const EdgeIndex& index, std::vector<bool>& used, std::vector<size_t>* taken)
{
    std::vector<uint32_t> run{first[0], first[1], first[2]};
    used[start] = true;
    taken->push_back(start);
    for (;;) {
        const size_t n = run.size();
        const uint32_t p = run[n - 2];
        const uint32_t q = run[n - 1];
        // The next triangle is drawn as (p, q, r) at an even position and as
        // (q, p, r) at an odd one; its own winding must have that edge.
        const bool even = (n - 2) % 2 == 0;
        const long next = even ? index.Find(p, q, used) : index.Find(q, p, used);
        if (next < 0)
            break;
        used[static_cast<size_t>(next)] = true;
        taken->push_back(static_cast<size_t>(next));
        run.push_back(Third(triangles[static_cast<size_t>(next)], p, q));
    }
    return run;
}

// The longest run from a starting triangle over its three rotations.
std::vector<uint32_t> BestRun(size_t start, const std::vector<Triangle>& triangles, const EdgeIndex& index,
                              std::vector<bool>& used)
{
    const Triangle& t = triangles[start];
    const Triangle rotations[3] = {{t[0], t[1], t[2]}, {t[1], t[2], t[0]}, {t[2], t[0], t[1]}};
    int best = 0;
    size_t bestLength = 0;
    for (int r = 0; r < 3; ++r) {
        std::vector<size_t> taken;
        const size_t length = GrowRun(rotations[r], start, triangles, index, used, &taken).size();
        for (size_t undo : taken)
            used[undo] = false;
        if (length > bestLength) {
            bestLength = length;
            best = r;
        }
    }
    std::vector<size_t> taken;
    return GrowRun(rotations[best], start, triangles, index, used, &taken);
}

// Starting triangles, those with the fewest neighbours first: strips that
// begin at the border of a mesh run through it instead of stopping short.
std::vector<size_t> StartOrder(const std::vector<Triangle>& triangles, const EdgeIndex& index)
{
    const std::vector<bool> none(triangles.size(), false);
    std::vector<int> neighbours(triangles.size(), 0);
    for (size_t t = 0; t < triangles.size(); ++t) {
        for (int corner = 0; corner < 3; ++corner) {
            if (index.Find(triangles[t][(corner + 1) % 3], triangles[t][corner], none) >= 0)
                ++neighbours[t];
        }
    }
    std::vector<size_t> order(triangles.size());
    for (size_t t = 0; t < order.size(); ++t)
        order[t] = t;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return neighbours[a] < neighbours[b]; });
    return order;
}

} // namespace

std::vector<uint32_t> Stripify(const std::vector<uint32_t>& list)
{
    std::vector<Triangle> triangles;
    for (size_t i = 0; i + 2 < list.size(); i += 3) {
        const Triangle t{list[i], list[i + 1], list[i + 2]};
        if (t[0] != t[1] && t[1] != t[2] && t[0] != t[2])
            triangles.push_back(t);
    }
    const EdgeIndex index(triangles);
    std::vector<bool> used(triangles.size(), false);
    std::vector<uint32_t> strip;
    for (size_t start : StartOrder(triangles, index)) {
        if (used[start])
            continue;
        const std::vector<uint32_t> run = BestRun(start, triangles, index, used);
        if (!strip.empty()) {
            // Repeat the last vertex and the run's first; one more repeat
            // when the run would otherwise start at an odd position.
            strip.push_back(strip.back());
            strip.push_back(run.front());
            if (strip.size() % 2 != 0)
                strip.push_back(run.front());
        }
        strip.insert(strip.end(), run.begin(), run.end());
    }
    return strip;
}

std::vector<uint32_t> StripTriangles(const std::vector<uint32_t>& strip)
{
    std::vector<uint32_t> triangles;
    for (size_t i = 0; i + 2 < strip.size(); ++i) {
        uint32_t a = strip[i];
        uint32_t b = strip[i + 1];
        const uint32_t c = strip[i + 2];
        if (a == b || b == c || a == c)
            continue;
        if (i % 2 != 0)
            std::swap(a, b);
        triangles.insert(triangles.end(), {a, b, c});
    }
    return triangles;
}

} // namespace orvia
