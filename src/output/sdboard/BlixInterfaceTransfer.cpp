// CBlixInterface: the crawl and roll the board plays by itself. The text
// window is written as transfer files (CCrawlRollTransfer), then the board
// is told to load and scroll them ("\ME\RB\..." for a roll, "\ME\CB\..."
// for a crawl).

#include "output/sdboard/BlixInterface.h"

#include "output/framebuffer/FrameBuffer.h"
#include "output/sdboard/transfer/CrawlRollTransfer.h"
#include "output/sdboard/transfer/TransferFiles.h"
#include "platform/log/Logger.h"
#include "platform/paths/PathService.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/window/Window2D.h"

namespace orvia {

namespace {

constexpr int32_t kTransferIdleMs = 500;
constexpr int32_t kTransferStepIdleMs = 100;
constexpr int32_t kTransferBreakIdleMs = 50;
constexpr int32_t kTransferEndlessRepeat = 1000;
constexpr float kTransferPresetRate = 10.0f;

} // namespace

int32_t CBlixInterface::GetTransferKind() const
{
    CSceneGraph* scene = m_owner ? m_owner->GetScene() : nullptr;
    if (!scene)
        return kTransferNone;
    bool flipbook = false;
    for (CNode* node = scene->GetNextNode(nullptr); node; node = scene->GetNextNode(node)) {
        CPrimitive* primitive = node->GetPrimitive();
        if (!primitive)
            continue;
        if (primitive->GetTypeId() == ptype::Flipbook)
            flipbook = true;
        auto* window = dynamic_cast<CWindow2D*>(primitive);
        if (!window || !window->IsVisible())
            continue;
        if (window->GetKind() == CWindow2D::kRoll)
            return kTransferRoll;
        if (window->GetKind() == CWindow2D::kCrawl)
            return kTransferCrawl;
    }
    return flipbook ? kTransferFlipbook : kTransferNone;
}

CWindow2D* CBlixInterface::TransferCrawlRoll(int32_t kind, float* rate)
{
    CCrawlRollTransfer transfer(*this, orvia::ServiceOrDefault<PathService>());
    return transfer.Run(kind, rate);
}

bool CBlixInterface::TransferToBoard(bool throughFieldMemory, const std::function<bool(bool)>& renderOnce)
{
    if (m_transferPlaying)
        StopTransferPlayback();
    const int32_t kind = GetTransferKind();
    if (kind <= kTransferNone)
        return false;
    if (kind == kTransferFlipbook) {
        PromptRequest request;
        request.text = QStringLiteral("Not enough memory to transfer entire animation!");
        request.icon = PromptIcon::Warning;
        if (m_owner)
            m_owner->Prompt(request);
        return false;
    }
    float rate = kTransferPresetRate;
    if (!TransferCrawlRoll(kind, &rate))
        return false;
    // The board shows the message's first frame under the scrolling text.
    if (renderOnce)
        renderOnce(throughFieldMemory);
    WaitForIdle(kTransferIdleMs);
    if (StartTransferPlayback(rate, kind))
        return true;
    SendCommand("\\VM\\B\\F\\1\\\\");
    return false;
}

bool CBlixInterface::StartTransferPlayback(float rate, int32_t kind)
{
    if (!m_owner)
        return false;
    SendCommand("\\VM\\C\\B\\1\\\\");
    WaitForIdle(kTransferStepIdleMs);
    SendCommand("\\PB\\N\\\\");
    WaitForIdle(kTransferStepIdleMs);
    int32_t repeat = m_owner->GetLoopIterations();
    if (repeat == 0)
        repeat = kTransferEndlessRepeat;
    const std::string command = QString::asprintf("\\ME\\%s\\%4.2f\\L\\[%s]\\%d\\\\", kind == kTransferRoll ? "RB" : "CB",
                                                  static_cast<double>(rate),
                                                  qPrintable(CTransferFiles::StoredStem(m_board)), repeat)
                                    .toStdString();
    // The play's start gate: the confirm setting, a running playlist, or
    // the operator's "Animation Ready. Continue?".
    if (!m_owner->PassStartGate(m_owner->GetConfirmStartOption()))
        return false;
    m_transferPlaying = true;
    if (SendCommand(command))
        return true;
    m_transferPlaying = false;
    return false;
}

void CBlixInterface::StopTransferPlayback()
{
    if (m_fieldPlaybackRunning) {
        Break();
        Break();
        WaitForIdle(kTransferBreakIdleMs);
    }
    WaitForIdle(kTransferIdleMs);
    WaitBufferWord(kTransferIdleMs);
    SendCommand("\\VM\\B\\F\\1\\\\");
    WaitForIdle(kTransferStepIdleMs);
    SendCommand("\\UA\\0\\\\");
    WaitForIdle(kTransferStepIdleMs);
    // The board has left the transfer (the next break clears it as well).
    m_transferPlaying = false;
}

} // namespace orvia
