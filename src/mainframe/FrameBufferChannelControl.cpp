#include "mainframe/FrameBufferChannelControl.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/OutputKinds.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/manager/FrameBufferRoles.h"
#include "output/ports/OutputCanvasView.h"
#include "output/ports/OutputMainWindow.h"
#include "platform/services/ServiceSlot.h"
#include "platform/log/Logger.h"

namespace orvia {

CFrameBufferChannelControl::CFrameBufferChannelControl(CTimelineDoc& document, CFrameBufferMgr& manager)
    : m_document(document), m_manager(manager)
{
}

CFrameBufferMgr* CFrameBufferChannelControl::RealManagerOf(CTimelineDoc& document)
{
    return dynamic_cast<CFrameBufferMgr*>(document.GetFrameBufferMgr());
}

bool CFrameBufferChannelControl::IsHardwareKind(int32_t kind)
{
    switch (kind) {
    case CFrameBufferMgr::kKindSd:
    case CFrameBufferMgr::kKindVirtual:
    case CFrameBufferMgr::kKindEffects:
    case CFrameBufferMgr::kKindHd:
    case CFrameBufferMgr::kKindGpu:
    case CFrameBufferMgr::kKindExternal:
        return true;
    default:
        return false;
    }
}

CFrameBuffer* CFrameBufferChannelControl::Find(int32_t number) const
{
    return m_manager.FindFrameBuffer(number);
}

bool CFrameBufferChannelControl::IsPlayBusy(const CFrameBuffer& buffer)
{
    return buffer.IsPlaying() || buffer.IsOutputPlayThreadBusy();
}

bool CFrameBufferChannelControl::IsCanvasBusy(const CFrameBuffer& buffer)
{
    return buffer.IsCanvasPlayActive() || buffer.IsCanvasThreadBusy();
}

int32_t CFrameBufferChannelControl::GetLastNumber() const
{
    return m_manager.GetLastFrameBufferNumber();
}

bool CFrameBufferChannelControl::Exists(int32_t number) const
{
    return Find(number) != nullptr;
}

bool CFrameBufferChannelControl::IsHardwareOutput(int32_t number) const
{
    const CFrameBuffer* buffer = Find(number);
    return buffer && IsHardwareKind(buffer->GetOutputKind());
}

bool CFrameBufferChannelControl::IsLiveOutput(int32_t number) const
{
    const CFrameBuffer* buffer = Find(number);
    return buffer && (buffer->GetOutputKind() == kKindLightSd || IsHardwareKind(buffer->GetOutputKind()));
}

int32_t CFrameBufferChannelControl::CountHardwareOutputs() const
{
    return m_manager.CountHardwareOutputs();
}

bool CFrameBufferChannelControl::IsDeviceOutput(int32_t number) const
{
    const CFrameBuffer* buffer = Find(number);
    return buffer && static_cast<uint32_t>(buffer->GetOutputKind()) != OutputKind::kPlainWindow;
}

int32_t CFrameBufferChannelControl::GetInUse(int32_t number) const
{
    const CFrameBuffer* buffer = Find(number);
    return !buffer || IsPlayBusy(*buffer) || IsCanvasBusy(*buffer) ? 1 : 0;
}

int32_t CFrameBufferChannelControl::GetRole(int32_t number) const
{
    const CFrameBuffer* buffer = Find(number);
    if (!buffer)
        return kRoleNone;
    return StripRoleFlags(m_manager.GetFrameBufferRole(buffer->GetOutputIndex()));
}

int32_t CFrameBufferChannelControl::GetOutputGroup(int32_t number) const
{
    const CFrameBuffer* buffer = Find(number);
    return buffer ? buffer->GetOutputKind() : -1;
}

bool CFrameBufferChannelControl::IsBusy(int32_t number, int32_t which) const
{
    const CFrameBuffer* buffer = Find(number);
    if (!buffer)
        return false;
    return which == 0 ? IsPlayBusy(*buffer) : IsCanvasBusy(*buffer);
}

bool CFrameBufferChannelControl::SelectFrameBuffer(int32_t number, int32_t option, int32_t flag)
{
    if (m_manager.GetCount() == 0)
        return false;
    const int32_t previous = m_manager.GetCurrentNumber();
    m_manager.SelectFrameBuffer(number, option != 0, flag != 0);
    const int32_t current = m_manager.GetCurrentNumber();
    if (current != previous)
        CLogger::Instance().Log(3, "Main", "Changing from FB%d to FB%d", previous, current);
    m_document.UpdateAllViews(nullptr, hint::kSceneChanged, m_document.GetCurrentScene());
    return current == number;
}

void CFrameBufferChannelControl::Erase(int32_t number, int32_t kind, int32_t option)
{
    (void)kind;
    (void)option;
    CFrameBuffer* buffer = Find(number);
    if (!buffer)
        return;
    buffer->Stop(true);
    buffer->RedrawOutput(false);
}

void CFrameBufferChannelControl::EraseAllOutputs()
{
    for (int32_t number = 1; number <= GetLastNumber(); ++number) {
        if (IsLiveOutput(number))
            Erase(number, 1, 0);
    }
    m_document.UpdateAllViews(nullptr, hint::kOutputSwitching, nullptr);
}

bool CFrameBufferChannelControl::CanSwap(CFrameBuffer& first, CFrameBuffer& second) const
{
    if (&first == &second)
        return false;
    // Two outputs of unlike kinds change places only when both play their
    // messages through an output scene manager of their own.
    const bool bothManaged = first.GetOutputSceneManager() && second.GetOutputSceneManager();
    if (!bothManaged && first.GetOutputKind() != second.GetOutputKind())
        return false;
    if (IsPlayBusy(first) || IsPlayBusy(second) || IsCanvasBusy(first) || IsCanvasBusy(second))
        return false;
    if (const IOutputCanvasView* view = m_manager.GetDocumentCanvasView(); view && view->GetHoldFlag())
        return false;
    // Each redraws from its pixel buffer what the other showed.
    if (!first.HasPixelBuffer() || !second.HasPixelBuffer())
        return false;
    return bothManaged && first.GetCanvasSceneManager() && second.GetCanvasSceneManager();
}

bool CFrameBufferChannelControl::SwapContents(int32_t first, int32_t second)
{
    CFrameBuffer* a = Find(first);
    CFrameBuffer* b = Find(second);
    if (!a || !b || !CanSwap(*a, *b)) {
        CLogger::Instance().Log(3, "Main", "Cannot swap FB%d and FB%d", first, second);
        return false;
    }
    // Each output takes the picture the other shows now (black when it
    // cannot be read), before the messages change places.
    a->TakeOutputImage(*b);
    b->TakeOutputImage(*a);
    if (!a->ExchangeScenes(b))
        return false;
    // Each keeps playing its message as the other did: the scene-length modes go with the scenes.
    const bool aSceneLength = a->IsSceneLengthMode();
    a->SetSceneLengthMode(b->IsSceneLengthMode(), false);
    b->SetSceneLengthMode(aSceneLength, false);
    CLogger::Instance().Log(3, "Main", "Swapped FB%d and FB%d", first, second);
    // The first is selected while both show their new pictures, then the
    // second once so that its view takes its new message, and the first again.
    m_manager.SelectFrameBuffer(first, false, false);
    a->RedrawOutput(true);
    b->RedrawOutput(true);
    m_manager.SelectFrameBuffer(second, false, false);
    m_manager.SelectFrameBuffer(first, false, false);
    if (IOutputMainWindow* window = Service<IOutputMainWindow>())
        window->UpdateOutputView(*b, kOutputViewOutput);
    m_document.UpdateAllViews(nullptr, hint::kOutputSwitching, nullptr);
    m_document.UpdateAllViews(nullptr, hint::kSceneChanged, m_document.GetCurrentScene());
    return true;
}

} // namespace orvia
