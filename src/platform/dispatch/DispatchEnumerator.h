#pragma once

// CDispatchEnumerator: walks the items of a collection object one at a time,
// as a script's For Each does. A collection gives one through
// CDispatchObject::NewEnum: classes with a list of their own override it;
// any other object whose member table names a count member and an item
// member (CDispatchMap::SetEnumeration) is walked by
// CCountedItemEnumerator, which reads the count when the walk begins and
// then item 0, 1, ... through Invoke, so each read goes through the
// member's own checks.
//
// An enumerator holds a reference of its collection while it lives.

#include "platform/dispatch/DispatchObject.h"
#include "platform/dispatch/HResult.h"
#include "platform/dispatch/Variant.h"

#include <cstdint>

namespace orvia {

class CDispatchEnumerator
{
public:
    CDispatchEnumerator() = default;
    virtual ~CDispatchEnumerator();
    CDispatchEnumerator(const CDispatchEnumerator&) = delete;
    CDispatchEnumerator& operator=(const CDispatchEnumerator&) = delete;

    // The next item into *item (the caller owns the reference of an object
    // in it): S_OK, S_FALSE after the last item, or the failure of the read
    // (with its exception in *error).
    virtual HRESULT Next(Variant* item, DispatchError* error) = 0;
    // Starts the walk again from the first item.
    virtual void Reset() = 0;
};

// Over a count member and an item member of `collection`'s table.
class CCountedItemEnumerator : public CDispatchEnumerator
{
public:
    CCountedItemEnumerator(CDispatchObject* collection, DISPID countId, DISPID itemId);
    ~CCountedItemEnumerator() override;

    HRESULT Next(Variant* item, DispatchError* error) override;
    void Reset() override;

private:
    CDispatchObject* m_collection; // one reference
    DISPID m_countId;
    DISPID m_itemId;
    int32_t m_count = -1; // read at the first Next after a Reset
    int32_t m_next = 0;
};

} // namespace orvia
