#include "objects2d/data/UpdateNodeList.h"

#include "objects2d/data/UpdateEntry.h"

CUpdateNodeList::~CUpdateNodeList()
{
    if (m_bAutoDelete)
        RemoveAllEntries();
}

void CUpdateNodeList::RemoveAllEntries()
{
    for (UpdateEntry*& entry : m_entries) {
        delete entry;
        entry = nullptr;
    }
    m_entries.clear();
    m_entries.shrink_to_fit();
}
