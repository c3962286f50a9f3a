#include "text/window/VertexArray.h"

#include <algorithm>

CVertexArray::CVertexArray(uint32_t capacity)
    : m_nCapacity(std::min(capacity, kMaxCapacity))
    , m_pData(m_nCapacity ? std::make_unique<float[]>(size_t{m_nCapacity} * kFloatsPerVertex) : nullptr)
{
}

CVertexArray::~CVertexArray() = default;

void CVertexArray::SetCount(uint32_t count)
{
    m_nCount = std::min(count, m_nCapacity);
}
