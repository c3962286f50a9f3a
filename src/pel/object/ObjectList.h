#pragma once

// An ordered list of objects in which every entry holds one reference;
// destroying the list releases every entry.

#include "pel/object/Object.h"

#include <cstddef>
#include <vector>

namespace orvia::pel {

class CObjectList {
public:
    CObjectList();
    ~CObjectList();
    CObjectList(const CObjectList&) = delete;
    CObjectList& operator=(const CObjectList&) = delete;

    // Takes over one reference the caller holds.
    void Adopt(CObject* object) { m_items.push_back(object); }
    size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    CObject* operator[](size_t index) const { return m_items[index]; }
    void Clear();

private:
    std::vector<CObject*> m_items;
};

} // namespace orvia::pel
