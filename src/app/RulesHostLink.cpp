#include "app/RulesHostLink.h"

#include "document/TimelineDoc.h"

namespace orvia {

IFrameBufferManager* CRulesHostLink::GetFrameBufferManager() const
{
    CTimelineDoc* document = m_document ? m_document() : nullptr;
    return document ? document->GetFrameBufferMgr() : nullptr;
}

} // namespace orvia
