#include "platform/dispatch/DispatchEnumerator.h"

namespace orvia {

CDispatchEnumerator::~CDispatchEnumerator() = default;

CCountedItemEnumerator::CCountedItemEnumerator(CDispatchObject* collection, DISPID countId, DISPID itemId)
    : m_collection(collection), m_countId(countId), m_itemId(itemId)
{
    m_collection->AddRef();
}

CCountedItemEnumerator::~CCountedItemEnumerator()
{
    m_collection->Release();
}

HRESULT CCountedItemEnumerator::Next(Variant* item, DispatchError* error)
{
    if (!item)
        return E_POINTER;
    if (m_count < 0) {
        Variant count;
        const HRESULT hr = m_collection->Invoke(m_countId, DISPATCH_METHOD | DISPATCH_PROPERTYGET, {}, &count, error);
        if (Failed(hr))
            return hr;
        int32_t number = 0;
        const HRESULT converted = count.ChangeTypeToI4(&number);
        if (Failed(converted))
            return converted;
        // A negative count (a collection that lost its target) has no items.
        m_count = number < 0 ? 0 : number;
    }
    if (m_next >= m_count)
        return S_FALSE;
    const int32_t position = m_next++;
    return m_collection->Invoke(m_itemId, DISPATCH_METHOD | DISPATCH_PROPERTYGET, {Variant::FromI4(position)}, item,
                                error);
}

void CCountedItemEnumerator::Reset()
{
    m_count = -1;
    m_next = 0;
}

} // namespace orvia
