#pragma once

// The conditional-transition rules' host (orvia::IRulesHost): the canvas
// document's frame-buffer manager, looked up at each call so that a
// document made or replaced later is the one the rules see, and the
// network-transition thread while network transitions run. It is also the
// switch that starts and stops that thread
// (transitions::INetworkTransitionsControl).
//
// The thread is published to the rules only while its worker runs. A stop
// withdraws it and ends its worker; the stopped object, which holds no
// socket any more, is kept until the host goes, since an evaluation on
// another thread may still hold its pointer.

#include "transitions/ports/NetworkTransitionsControl.h"
#include "transitions/ports/RulesHost.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class CTimelineDoc;

namespace orvia::transitions {
class CConditionalTransitionSpinThread;
}

namespace orvia {

class CRulesHostLink final : public IRulesHost, public transitions::INetworkTransitionsControl
{
public:
    CRulesHostLink();
    ~CRulesHostLink() override;
    CRulesHostLink(const CRulesHostLink&) = delete;
    CRulesHostLink& operator=(const CRulesHostLink&) = delete;

    // The application's document as the host finds it from now on.
    void Attach(std::function<CTimelineDoc*()> document) { m_document = std::move(document); }

    IFrameBufferManager* GetFrameBufferManager() const override;
    INetworkTransitionThread* GetNetworkThread() const override { return m_published.load(); }

    bool StartNetworkTransitions(const transitions::NetworkPortSettings& ports) override;
    void StopNetworkTransitions() override;
    bool GetRunningPorts(transitions::NetworkPortSettings& ports) const override;
    void SetPeers(const transitions::NetworkTransitionPeers& peers) override;

private:
    std::function<CTimelineDoc*()> m_document;
    mutable std::mutex m_threadLock; // guards m_thread
    std::unique_ptr<transitions::CConditionalTransitionSpinThread> m_thread;
    std::vector<std::unique_ptr<transitions::CConditionalTransitionSpinThread>> m_stopped;
    std::atomic<INetworkTransitionThread*> m_published{nullptr};
};

} // namespace orvia
