#include "output/compositor/OwnedFrameBufferObject.h"

namespace orvia {

COwnedFrameBufferObject::~COwnedFrameBufferObject()
{
    // The owners go before the GL objects do.
    m_owners.clear();
}

void COwnedFrameBufferObject::AddOwner(const void* key, void* owner)
{
    m_owners[key] = owner;
}

void COwnedFrameBufferObject::RemoveOwner(const void* key)
{
    m_owners.erase(key);
}

void* COwnedFrameBufferObject::GetOwner(const void* key) const
{
    const auto found = m_owners.find(key);
    return found == m_owners.end() ? nullptr : found->second;
}

} // namespace orvia
