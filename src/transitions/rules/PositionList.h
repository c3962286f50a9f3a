#pragma once

// The ordered lists of the rules: a manager's rules and a rule's
// conditions, each kept under its position. After every edit the positions
// run 0 to n-1 without gaps; a list read from a stream keeps the positions
// it was stored with until it is edited.

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace orvia::transitions {

template <typename T>
using PositionMap = std::map<int32_t, std::unique_ptr<T>>;

// The entries in position order, numbered again from 0.
template <typename T>
std::vector<std::unique_ptr<T>> TakeInOrder(PositionMap<T>& map)
{
    std::vector<std::unique_ptr<T>> items;
    items.reserve(map.size());
    for (auto& [position, item] : map) {
        items.push_back(std::move(item));
    }
    map.clear();
    return items;
}

template <typename T>
void PutInOrder(PositionMap<T>& map, std::vector<std::unique_ptr<T>>& items)
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        map.emplace(static_cast<int32_t>(i), std::move(items[i]));
    }
}

// Places the item: appended for a position outside the list; at the
// position (the rest one place down) with `overwrite`; else right after
// it. The position it got.
template <typename T>
int32_t InsertAtPosition(PositionMap<T>& map, std::unique_ptr<T> item, int32_t position, bool overwrite)
{
    std::vector<std::unique_ptr<T>> items = TakeInOrder(map);
    const auto count = static_cast<int32_t>(items.size());
    int32_t placed = count;
    if (position >= 0 && position < count) {
        placed = overwrite ? position : position + 1;
    }
    items.insert(items.begin() + placed, std::move(item));
    PutInOrder(map, items);
    return placed;
}

// Deletes the entry and numbers the rest again; -1 when there is none. The
// position, lowered to the new last one without `keepPosition`.
template <typename T>
int32_t RemoveAtPosition(PositionMap<T>& map, int32_t position, bool keepPosition)
{
    const auto found = map.find(position);
    if (found == map.end()) {
        return -1;
    }
    map.erase(found);
    std::vector<std::unique_ptr<T>> items = TakeInOrder(map);
    PutInOrder(map, items);
    const auto last = static_cast<int32_t>(map.size()) - 1;
    if (!keepPosition && last >= 0 && position > last) {
        return last;
    }
    return position;
}

// Exchanges the entry with its neighbour one step up (-1) or down (+1);
// the new position, or -1 for a step of 0 or past either end.
template <typename T>
int32_t SwapPositions(PositionMap<T>& map, int32_t position, int32_t step)
{
    const int32_t target = position + step;
    if (step == 0 || target < 0 || target >= static_cast<int32_t>(map.size())) {
        return -1;
    }
    const auto first = map.find(position);
    const auto second = map.find(target);
    if (first != map.end() && second != map.end()) {
        std::swap(first->second, second->second);
    }
    return target;
}

template <typename T>
T* AtPosition(const PositionMap<T>& map, int32_t position)
{
    const auto found = map.find(position);
    return found == map.end() ? nullptr : found->second.get();
}

} // namespace orvia::transitions
