// CTimelineDoc: the custom objects of the message (the plug-in defined
// objects kept in the document's array and stored with the message), and
// what the plug-in host hears of them.

#include "document/TimelineDoc.h"

#include "document/message/CustomPrimitiveArray.h"
#include "document/ports/CustomPrimitiveHost.h"
#include "platform/services/ServiceSlot.h"

CPrimitive* CTimelineDoc::GetCustomPrimitive(int32_t index) const
{
    return index < 0 ? nullptr : m_customPrimitives->At(static_cast<std::size_t>(index));
}

CPrimitive* CTimelineDoc::FindCustomPrimitive(int32_t id) const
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

int32_t CTimelineDoc::AddCustomPrimitive(const QString& className, std::unique_ptr<CPrimitive> object)
{
    CPrimitive* added = object.get();
    const int32_t id = m_customPrimitives->Add(className, std::move(object));
    orvia::ICustomPrimitiveHost* host = orvia::Service<orvia::ICustomPrimitiveHost>();
    if (host && added)
        host->OnObjectAdded(className, *added, id);
    return id;
}

void CTimelineDoc::RefreshCustomPrimitives()
{
    orvia::ICustomPrimitiveHost* host = orvia::Service<orvia::ICustomPrimitiveHost>();
    if (!host)
        return;
    for (const CCustomPrimitiveArray::Entry& entry : m_customPrimitives->Entries()) {
        if (entry.record)
            host->RefreshObject(entry.className, *entry.record);
    }
}

void CTimelineDoc::UpdateCustomPrimitives()
{
    if (orvia::ICustomPrimitiveHost* host = orvia::Service<orvia::ICustomPrimitiveHost>())
        host->UpdateObjects(*m_customPrimitives);
}
