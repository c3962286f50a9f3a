#include "text/engine2d/editing/EngineUndoList.h"

void CEngineUndoList::Push(Record record)
{
    m_records.erase(m_records.begin() + static_cast<std::ptrdiff_t>(m_position), m_records.end());
    m_records.push_back(std::move(record));
    while (m_records.size() > m_limit)
        m_records.pop_front();
    m_position = m_records.size();
    ++m_pushCount;
}

const CEngineUndoList::Record* CEngineUndoList::StepBack()
{
    if (!CanUndo())
        return nullptr;
    return &m_records[--m_position];
}

const CEngineUndoList::Record* CEngineUndoList::StepForward()
{
    if (!CanRedo())
        return nullptr;
    return &m_records[m_position++];
}

void CEngineUndoList::DropRedo()
{
    m_records.erase(m_records.begin() + static_cast<std::ptrdiff_t>(m_position), m_records.end());
}

bool CEngineUndoList::DeleteOldest()
{
    if (m_records.empty())
        return false;
    m_records.pop_front();
    if (m_position > 0)
        --m_position;
    return true;
}

void CEngineUndoList::Clear()
{
    m_records.clear();
    m_position = 0;
}
