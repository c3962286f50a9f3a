// The root object's Wait: a number of frames of the active canvas view, the
// application idle for input, or the time a modal dialog stays open. Every
// form is a nested wait (the user-interface thread keeps serving messages,
// other automation calls among them) that a stopped macro or a quitting
// application ends with its script error.

#include "automation/root/OrviaObject.h"

#include "automation/AutomationMember.h"
#include "automation/AutomationWaits.h"
#include "automation/ports/RootObjectHost.h"
#include "platform/messaging/Messaging.h"

#include <chrono>
#include <thread>

namespace orvia::automation {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t kStepMs = 10;
// The modal wait looks again this often (pumping between looks).
constexpr auto kModalLook = std::chrono::milliseconds(1);

// Pumps until nothing is queued for this thread: the application is idle for input.
void WaitForInputIdle()
{
    while (PumpMessages() != 0)
        CheckScriptAbort();
}

} // namespace

void COrviaObject::Wait(int16_t frames)
{
    RunMember(this, "COrviaObject::Wait", EntryLine("COrviaObject::Wait", this, QString::asprintf(",frames=%d", frames)),
              [&] {
                  IRootObjectHost* host = RootObjectHost();
                  float rate = 0.0f;
                  if (!host || !host->ActiveCanvasFrameRate(&rate))
                      return;
                  CheckScriptAbort();
                  if (frames == 0) {
                      WaitForInputIdle();
                      return;
                  }
                  if (frames < 0) {
                      WaitForInputIdle();
                      while (host->IsModalDialogOpen()) {
                          PumpAutomationMessages();
                          CheckScriptAbort();
                          std::this_thread::sleep_for(kModalLook);
                      }
                      return;
                  }
                  // A view without a rate waits nothing.
                  const int32_t ms = rate > 0.0f ? static_cast<int32_t>(frames * 1000 / rate) : 0;
                  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(ms);
                  for (int32_t step = 0; step < ms / kStepMs && Clock::now() <= deadline; ++step) {
                      std::this_thread::sleep_for(std::chrono::milliseconds(kStepMs));
                      PumpAutomationMessages();
                      CheckScriptAbort();
                  }
                  const Clock::time_point now = Clock::now();
                  if (now < deadline)
                      std::this_thread::sleep_for(deadline - now);
              });
}

} // namespace orvia::automation
