#pragma once

// The conditional-transition rules' host (orvia::IRulesHost): the canvas
// document's frame-buffer manager, looked up at each call so that a
// document made or replaced later is the one the rules see. Network
// transitions are not built yet: there is no network thread, so network
// rules are evaluated on this machine.

#include "transitions/ports/RulesHost.h"

#include <functional>

class CTimelineDoc;

namespace orvia {

class CRulesHostLink final : public IRulesHost
{
public:
    // The application's document as the host finds it from now on.
    void Attach(std::function<CTimelineDoc*()> document) { m_document = std::move(document); }

    IFrameBufferManager* GetFrameBufferManager() const override;
    INetworkTransitionThread* GetNetworkThread() const override { return nullptr; }

private:
    std::function<CTimelineDoc*()> m_document;
};

} // namespace orvia
