#include "scene/control/PausePrimitive.h"

#include "gl/CS.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/ArchiveReads.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/control/PauseWait.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/OutputStatus.h"
#include "scene/ports/PauseGpi.h"
#include "scene/ports/SceneOutput.h"
#include "scene/primitive/PrimitiveFactory.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace {

std::unique_ptr<CPrimitive> MakePause(int32_t, int32_t)
{
    return std::make_unique<CPausePrimitive>();
}

// Counts a pause in progress for the destructor.
class WaitingScope
{
public:
    explicit WaitingScope(std::atomic<int32_t>& count) : m_count(count) { m_count.fetch_add(1); }
    ~WaitingScope() { m_count.fetch_sub(1); }
    WaitingScope(const WaitingScope&) = delete;
    WaitingScope& operator=(const WaitingScope&) = delete;

private:
    std::atomic<int32_t>& m_count;
};

} // namespace

CPausePrimitive::CPausePrimitive()
{
    SetTypeId(orvia::ptype::Pause);
    SetRenderPassMask(orvia::ptype::kMaskTimelineControl);
}

CPausePrimitive::~CPausePrimitive()
{
    // A pause of this primitive that waits on another thread ends before
    // the primitive goes.
    while (m_waiting.load() > 0) {
        orvia::ServiceOrDefault<orvia::PauseWait>().Cancel(m_ticket.load());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void CPausePrimitive::RegisterType()
{
    orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(orvia::ptype::Pause, &MakePause);
}

bool CPausePrimitive::IsAttributeAvailable(int32_t id, const QString*) const
{
    return id == orvia::attr::PauseEnabled || id == orvia::attr::PauseType || id == orvia::attr::PauseTimeout;
}

int64_t CPausePrimitive::DelayMilliseconds(int32_t frames, float rate)
{
    if (!(rate > 0.0f) || !std::isfinite(rate)) {
        return 0;
    }
    const double milliseconds =
        static_cast<double>(static_cast<float>(frames)) / static_cast<double>(rate) * 1000.0;
    if (!(milliseconds > 0.0)) {
        return 0;
    }
    // At most a day: a damaged timeout must not park the playout for ever.
    return static_cast<int64_t>(std::min(std::trunc(milliseconds), 86400000.0));
}

void CPausePrimitive::OnFrame(void*, int32_t* frame)
{
    if (frame) {
        DoPause(GetOwnerNode(), *frame);
    }
}

void CPausePrimitive::ShowStatus(CNode* node, const QString& text) const
{
    CSceneGraph* scene = node ? node->GetScene() : nullptr;
    orvia::ISceneOutput* output = scene ? scene->GetFrameBuffer() : nullptr;
    if (auto* status = dynamic_cast<orvia::IOutputStatus*>(output)) {
        status->ShowStatus(text);
    }
}

void CPausePrimitive::DoPause(CNode* node, int32_t frame)
{
    if (!node) {
        return;
    }
    WaitingScope waiting(m_waiting);
    CAnimationState* state = node->GetAnimationState(frame, 0);
    if (!state || state->GetAttribute(orvia::attr::PauseEnabled, true) == 0.0 || !IsVisible()) {
        return;
    }
    const double type = std::trunc(state->GetAttribute(orvia::attr::PauseType, true));
    const double timeout = std::trunc(state->GetAttribute(orvia::attr::PauseTimeout, true));
    const int32_t argument = timeout >= INT32_MIN && timeout <= INT32_MAX ? static_cast<int32_t>(timeout) : 0;
    if (type == kKeyPress) {
        ShowStatus(node, QStringLiteral("Paused for Keypress"));
        WaitForKeyPress();
    } else if (type == kDelay) {
        ShowStatus(node, QStringLiteral("Paused for Delay"));
        WaitForDelay(argument);
    } else if (type == kGpi) {
        PauseForGpi(node, argument);
    }
    ShowStatus(node, QString());
}

void CPausePrimitive::WaitForKeyPress()
{
    orvia::PauseWait& wait = orvia::ServiceOrDefault<orvia::PauseWait>();
    m_ticket.store(wait.NextTicket());
    wait.Wait(orvia::PauseWait::Kind::KeyPress, m_ticket.load());
}

void CPausePrimitive::WaitForDelay(int32_t frames)
{
    const int64_t delay = DelayMilliseconds(frames, GetOutputRect().frameRate);
    if (delay <= 0) {
        return;
    }
    orvia::PauseWait& wait = orvia::ServiceOrDefault<orvia::PauseWait>();
    m_ticket.store(wait.NextTicket());
    wait.Wait(orvia::PauseWait::Kind::Delay, m_ticket.load(), std::chrono::milliseconds(delay));
}

void CPausePrimitive::PauseForGpi(CNode* node, int32_t gpiNumber)
{
    int32_t port = -1;
    int32_t line = -1;
    orvia::IPauseGpi* gpi = orvia::Service<orvia::IPauseGpi>();
    if (!gpi || !orvia::SplitGpiNumber(gpiNumber, &port, &line)) {
        return;
    }
    const int32_t mode = gpi->GetGpiMode(port, line);
    if (mode == orvia::IPauseGpi::kModeInput) {
        orvia::PauseWait& wait = orvia::ServiceOrDefault<orvia::PauseWait>();
        const uint64_t ticket = wait.NextTicket();
        m_ticket.store(ticket);
        if (!gpi->ArmGpiInput(port, line, [ticket] { orvia::ServiceOrDefault<orvia::PauseWait>().Release(ticket); })) {
            return;
        }
        ShowStatus(node, QStringLiteral("Paused for GPI"));
        wait.Wait(orvia::PauseWait::Kind::Gpi, ticket);
        gpi->DisarmGpiInput(port, line);
    } else if (mode == orvia::IPauseGpi::kModeOutput) {
        if (gpi->SendGpiOutput(port, line, 2, -1, -1)) {
            ShowStatus(node, QStringLiteral("Triggering GPI"));
        }
    }
}

void CPausePrimitive::Serialize(CArchive& ar)
{
    CPrimitive::Serialize(ar);
    if (ar.IsStoring()) {
        ar << kRecordVersion;
        return;
    }
    const int32_t version = orvia::archive::ReadLong(ar);
    if (version > static_cast<int32_t>(kRecordVersion)) {
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName,
                                QStringLiteral("a pause record of a version this program does not read"));
    }
}
