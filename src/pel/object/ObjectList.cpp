#include "pel/object/ObjectList.h"

#include "pel/object/LiveCounters.h"

namespace orvia::pel {

CObjectList::CObjectList()
{
    ++GetLiveCounters().objectLists;
}

CObjectList::~CObjectList()
{
    Clear();
    --GetLiveCounters().objectLists;
}

void CObjectList::Clear()
{
    std::vector<CObject*> items;
    items.swap(m_items);
    for (CObject* item : items)
        SafeRelease(item);
}

} // namespace orvia::pel
