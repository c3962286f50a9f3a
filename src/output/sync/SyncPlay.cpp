#include "output/sync/SyncPlay.h"

#include "output/framebuffer/FrameBuffer.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/ModifierKeys.h"

#include <QCoreApplication>

#include <atomic>
#include <chrono>

namespace orvia {

namespace {

// Each wait step between deliveries of the waiting events.
constexpr uint32_t kSyncWaitStepMs = 10;

std::atomic<uint32_t> g_syncGroupSerial{0};

} // namespace

CSyncPlay::CSyncPlay(const std::vector<SyncData>& members)
    : m_serial(++g_syncGroupSerial), m_members(members), m_semaphoreCount(static_cast<int32_t>(members.size()))
{
}

QString CSyncPlay::EventName(const char* what) const
{
    return QStringLiteral("Sync %1 %2").arg(QString::number(m_serial, 16).toUpper(), QString::fromLatin1(what));
}

bool CSyncPlay::WaitForReady(uint32_t milliseconds, bool pumpMessages)
{
    if (m_playing || !m_armed)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!m_ready.Wait(kSyncWaitStepMs)) {
        if (pumpMessages)
            PumpMessages();
        if (m_stopped || std::chrono::steady_clock::now() >= deadline)
            return false;
    }
    return true;
}

bool CSyncPlay::Stop(uint32_t milliseconds)
{
    CLogger::Instance().Log(1, "Main", "%s signalled for %d outputs", qPrintable(EventName("Stop")),
                            static_cast<int>(m_members.size()));
    m_stop.Set();
    SetAbort(true);
    if (milliseconds == 0)
        return true;
    WaitForMembers(milliseconds);
    return true;
}

void CSyncPlay::SetAbort(bool on)
{
    m_stopped = on;
    if (!on)
        return;
    for (const SyncData& member : m_members)
        if (member.frameBuffer)
            member.frameBuffer->SetStopRequested(true);
}

bool CSyncPlay::AnyMemberPlaying() const
{
    for (const SyncData& member : m_members)
        if (member.frameBuffer && (member.frameBuffer->IsPlaying() || member.frameBuffer->IsRunning()))
            return true;
    return false;
}

void CSyncPlay::PumpMessages()
{
    // The windows go on (a Stop button among them); an Escape pressed
    // meanwhile stops every member.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    IModifierKeys* keys = Service<IModifierKeys>();
    if (keys && keys->TakeEscapePress()) {
        m_stop.Set();
        SetAbort(true);
    }
}

bool CSyncPlay::WaitForMembers(uint32_t milliseconds)
{
    m_waiting = true;
    const auto start = std::chrono::steady_clock::now();
    bool busy = AnyMemberPlaying();
    while (busy) {
        PumpMessages();
        for (const SyncData& member : m_members)
            if (member.frameBuffer && member.frameBuffer->GetPlayingEvent().Wait(kSyncWaitStepMs))
                break;
        busy = AnyMemberPlaying();
        if (milliseconds != kNoTimeLimit
            && std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(milliseconds))
            break;
    }
    m_waiting = false;
    return !busy;
}

} // namespace orvia
