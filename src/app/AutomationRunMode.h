#pragma once

// CAutomationRunMode: the application's automation run mode as the frame
// buffers' start gate asks for it (orvia::IAutomationRunMode). The
// application sets it when it decides whether it runs for an automation
// client and clears it when the client goes away; the play threads read it.
//
// The application keeps one automation flag of its own (the automated flag,
// with discard-changes-on-close that follows it). No second automation flag
// exists among its flags, so the second flag reads clear: a play of a
// program run by an automation client starts without asking the operator.

#include "output/ports/AutomationRunMode.h"

#include <atomic>

namespace orvia {

class CAutomationRunMode : public IAutomationRunMode
{
public:
    void SetUnderAutomationClient(bool on) { m_underClient.store(on); }
    bool IsUnderAutomationClient() const override { return m_underClient.load(); }
    bool IsSecondAutomationFlagSet() const override { return false; }

private:
    std::atomic<bool> m_underClient{false};
};

} // namespace orvia
