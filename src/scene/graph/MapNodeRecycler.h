#pragma once

// MapNodeRecycler: keeps the nodes of ordered maps that are emptied and
// filled again every frame (the scene's draw order, its coplanar counts), so
// that once the maps have reached their size a frame allocates nothing. An
// emptied map hands its nodes over with Recycle; Emplace fills a spare node
// when there is one and allocates only when there is none. The spare nodes
// are the recycler's own; a recycler serves one thread.

#include <cstddef>
#include <utility>
#include <vector>

namespace orvia {

template <typename Map>
class MapNodeRecycler
{
public:
    // Empties `map`, keeping its nodes.
    void Recycle(Map& map)
    {
        while (!map.empty())
            m_spare.push_back(map.extract(map.begin()));
    }

    // Inserts (key, value) as Map::emplace does (a map keeps an existing
    // key's entry, a multimap adds one after the equal keys) and answers
    // where the key's entry is.
    template <typename Key, typename Value>
    typename Map::iterator Emplace(Map& map, Key&& key, Value&& value)
    {
        if (m_spare.empty()) {
            auto result = map.emplace(std::forward<Key>(key), std::forward<Value>(value));
            if constexpr (requires { result.first; })
                return result.first;
            else
                return result;
        }
        typename Map::node_type node = std::move(m_spare.back());
        m_spare.pop_back();
        node.key() = std::forward<Key>(key);
        node.mapped() = std::forward<Value>(value);
        auto result = map.insert(std::move(node));
        if constexpr (requires { result.position; }) {
            // A map that refused the node (its key was there) hands it back.
            if (result.node)
                m_spare.push_back(std::move(result.node));
            return result.position;
        } else {
            return result;
        }
    }

    std::size_t SpareCount() const { return m_spare.size(); }

private:
    std::vector<typename Map::node_type> m_spare;
};

} // namespace orvia
