#include "output/framebuffer/MemorySrc.h"

#include "output/framebuffer/CaptureFrameItem.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/ports/OutputMainWindow.h"
#include "platform/log/Logger.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/services/ServiceSlot.h"


namespace orvia {

namespace {

constexpr int32_t kHdFamilyKindBit = 0x40;
constexpr int32_t kSpareLines = 4;
constexpr int32_t kBytesPerFramePixel = 4;

} // namespace

CMemorySrc::CMemorySrc(int32_t standard, CFrameBuffer* owner, int32_t frames) : m_owner(owner)
{
    if (!CFrameBuffer::GetVideoStandardSize(standard, &m_width, &m_height, owner)) {
        m_width = 0;
        m_height = 0;
    }
    if (frames > 0)
        SetFrameCount(frames);
}

CMemorySrc::~CMemorySrc()
{
    SetFrameCount(0);
}

int32_t CMemorySrc::FrameSize(bool* virtualMemory) const
{
    *virtualMemory = m_owner && (m_owner->GetOutputKind() & kHdFamilyKindBit) != 0;
    if (*virtualMemory)
        return m_width * m_height * kBytesPerFramePixel;
    return (m_height + kSpareLines) * m_width;
}

bool CMemorySrc::SetFrameCount(int32_t frames)
{
    std::lock_guard pool(m_poolLock);
    std::lock_guard queue(m_queueLock);
    if (frames < 0)
        frames = 0;
    if (frames != 0 && (m_width == 0 || m_height == 0))
        return false;
    while (static_cast<int32_t>(m_pool.size()) > frames) {
        delete m_pool.front();
        m_pool.pop_front();
    }
    bool virtualMemory = false;
    const int32_t size = FrameSize(&virtualMemory);
    while (static_cast<int32_t>(m_pool.size()) < frames) {
        if (!m_queue.empty()) {
            CCaptureFrameItem* frame = m_queue.front();
            m_queue.pop_front();
            frame->SetFrameNumber(-1);
            m_pool.push_back(frame);
            continue;
        }
        auto* frame = new CCaptureFrameItem(size, virtualMemory);
        if (!frame->IsValid()) {
            delete frame;
            break;
        }
        m_pool.push_back(frame);
    }
    for (CCaptureFrameItem* frame : m_queue)
        delete frame;
    m_queue.clear();
    return true;
}

CCaptureFrameItem* CMemorySrc::GetFreeFrame()
{
    std::lock_guard pool(m_poolLock);
    if (m_pool.empty())
        return nullptr;
    CCaptureFrameItem* frame = m_pool.front();
    m_pool.pop_front();
    return frame;
}

void CMemorySrc::QueueFrame(CCaptureFrameItem* frame)
{
    if (!frame)
        return;
    std::lock_guard queue(m_queueLock);
    m_queue.push_back(frame);
}

CCaptureFrameItem* CMemorySrc::GetReadyFrame(bool report)
{
    CCaptureFrameItem* frame = nullptr;
    {
        std::lock_guard queue(m_queueLock);
        if (!m_queue.empty()) {
            frame = m_queue.front();
            m_queue.pop_front();
        }
    }
    if (!m_tracking) {
        if (frame && frame->GetFrameNumber() != m_current)
            m_current = frame->GetFrameNumber();
        return frame;
    }
    if (!frame) {
        if (report && m_owner)
            CLogger::Instance().Log(7, "FB", "FRAMEBUFFER %d FellBehind at %d", m_owner->GetNumber(), m_current);
        return nullptr;
    }
    if (frame->GetFrameNumber() != m_current) {
        if (IOutputMainWindow* window = Service<IOutputMainWindow>())
            window->SendOutputMessage(m_owner ? m_owner->GetNumber() : -1, msg::UWM_BOARD_FRAME_CHANGED, m_current,
                                      nullptr, QString());
        m_current = frame->GetFrameNumber();
    }
    return frame;
}

void CMemorySrc::ReturnFrame(CCaptureFrameItem* frame)
{
    if (!frame)
        return;
    {
        std::lock_guard pool(m_poolLock);
        m_pool.push_back(frame);
    }
    m_frameEvent.Set();
}

int32_t CMemorySrc::GetTotalFrames() const
{
    std::lock_guard pool(m_poolLock);
    std::lock_guard queue(m_queueLock);
    return static_cast<int32_t>(m_pool.size() + m_queue.size());
}

} // namespace orvia
