// CTimelineDoc: the custom objects of the message (the plug-in defined
// objects kept in the document's array and stored with the message).

#include "document/TimelineDoc.h"

#include "document/message/CustomPrimitiveArray.h"

CCustomPrimitive* CTimelineDoc::GetCustomPrimitive(int32_t index) const
{
    return index < 0 ? nullptr : m_customPrimitives->At(static_cast<std::size_t>(index));
}

CCustomPrimitive* CTimelineDoc::FindCustomPrimitive(int32_t id) const
{
    return m_customPrimitives->Find(id);
}

bool CTimelineDoc::RemoveCustomPrimitive(int32_t id)
{
    return m_customPrimitives->Remove(id);
}

std::size_t CTimelineDoc::CountCustomPrimitives(std::size_t* slots) const
{
    if (slots)
        *slots = m_customPrimitives->GetSize();
    return m_customPrimitives->CountObjects();
}

int32_t CTimelineDoc::AddCustomPrimitive(std::unique_ptr<CCustomPrimitive> object)
{
    return m_customPrimitives->Add(std::move(object), true);
}

void CTimelineDoc::UpdateCustomPrimitives()
{
    m_customPrimitives->NotifyUpdate();
}
