#pragma once

// COwnedFrameBufferObject: a frame-buffer object several users share (the
// cut transitions and image effects that draw into one target): each owner
// is kept under its key; the object is still wanted while it has owners.
// Used on the thread whose context made the object.

#include "output/compositor/FrameBufferObject.h"

#include <map>

namespace orvia {

class COwnedFrameBufferObject : public CFrameBufferObject
{
public:
    using CFrameBufferObject::CFrameBufferObject;
    ~COwnedFrameBufferObject() override;

    // A new key counts one more owner; a known key replaces its owner.
    void AddOwner(const void* key, void* owner);
    // Removes the key when it is known.
    void RemoveOwner(const void* key);
    bool HasOwners() const { return !m_owners.empty(); }
    int32_t GetOwnerCount() const { return static_cast<int32_t>(m_owners.size()); }
    void* GetOwner(const void* key) const;

private:
    std::map<const void*, void*> m_owners;
};

} // namespace orvia
