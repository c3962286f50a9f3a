#include "app/RulesHostLink.h"

#include "document/TimelineDoc.h"
#include "transitions/network/ConditionalTransitionSpinThread.h"
#include "transitions/network/NetworkTransitionPeers.h"
#include "transitions/network/NetworkPortSettings.h"

namespace orvia {

CRulesHostLink::CRulesHostLink() = default;

CRulesHostLink::~CRulesHostLink()
{
    StopNetworkTransitions();
}

IFrameBufferManager* CRulesHostLink::GetFrameBufferManager() const
{
    CTimelineDoc* document = m_document ? m_document() : nullptr;
    return document ? document->GetFrameBufferMgr() : nullptr;
}

bool CRulesHostLink::StartNetworkTransitions(const transitions::NetworkPortSettings& ports)
{
    const std::lock_guard<std::mutex> guard(m_threadLock);
    if (m_thread || !ports.IsValid()) {
        return false;
    }
    m_thread = std::make_unique<transitions::CConditionalTransitionSpinThread>(
        ports, transitions::NetworkTransitionPeers::Load());
    m_thread->StartThread();
    m_published = m_thread.get();
    return true;
}

void CRulesHostLink::StopNetworkTransitions()
{
    const std::lock_guard<std::mutex> guard(m_threadLock);
    m_published = nullptr;
    if (!m_thread) {
        return;
    }
    m_thread->Stop();
    m_stopped.push_back(std::move(m_thread));
}

bool CRulesHostLink::GetRunningPorts(transitions::NetworkPortSettings& ports) const
{
    const std::lock_guard<std::mutex> guard(m_threadLock);
    if (!m_thread) {
        return false;
    }
    ports = m_thread->GetPorts();
    return true;
}

void CRulesHostLink::SetPeers(const transitions::NetworkTransitionPeers& peers)
{
    const std::lock_guard<std::mutex> guard(m_threadLock);
    if (m_thread) {
        m_thread->SetPeers(peers);
    }
}

} // namespace orvia
