// CTimelineDoc: the custom objects of the message (the plug-in defined
// objects kept in the document's array and stored with the message).

#include "document/TimelineDoc.h"
#include "document/TimelineDocPrivate.h"

#include "document/message/CustomPrimitiveArray.h"

// The object at the index; null out of range or for an empty slot.
CCustomPrimitive* CTimelineDoc::GetCustomPrimitive(int32_t index) const
{
    return index < 0 ? nullptr : m_state->m_customPrimitives->At(static_cast<std::size_t>(index));
}

// The first object of the id; null for none.
CCustomPrimitive* CTimelineDoc::FindCustomPrimitive(int32_t id) const
{
    return m_state->m_customPrimitives->Find(id);
}

// The first object of the id is destroyed and leaves the array.
bool CTimelineDoc::RemoveCustomPrimitive(int32_t id)
{
    return m_state->m_customPrimitives->Remove(id);
}

// The objects held (empty slots not counted); `slots` takes the array's size.
std::size_t CTimelineDoc::CountCustomPrimitives(std::size_t* slots) const
{
    if (slots)
        *slots = m_state->m_customPrimitives->GetSize();
    return m_state->m_customPrimitives->CountObjects();
}

// Appends the object under the next id and raises its created event; the id.
int32_t CTimelineDoc::AddCustomPrimitive(std::unique_ptr<CCustomPrimitive> object)
{
    return m_state->m_customPrimitives->Add(std::move(object), true);
}

// The canvas view updates: every object's update event.
void CTimelineDoc::UpdateCustomPrimitives()
{
    m_state->m_customPrimitives->NotifyUpdate();
}
