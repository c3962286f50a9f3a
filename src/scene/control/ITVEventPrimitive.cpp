#include "scene/control/ITVEventPrimitive.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/ArchiveReads.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/ITVEventViewAccess.h"
#include "scene/ports/TimelineControlHost.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <algorithm>
#include <thread>

namespace {

constexpr const char* kITVDeleteAllPrefix = "<package mode=\"deleteall\"/>";
constexpr const char* kITVTransmitSuffix = "<package mode=\"transmit\"/>";

std::unique_ptr<CPrimitive> MakeITVEvent(int32_t, int32_t)
{
    return std::make_unique<CITVEventPrimitive>();
}

bool IsITVOutputPlaying()
{
    const orvia::ITimelineControlHost* host = orvia::Service<orvia::ITimelineControlHost>();
    return host && host->IsFrameBufferPlaying();
}

double ITVFramesPerSecond()
{
    const orvia::ITimelineControlHost* host = orvia::Service<orvia::ITimelineControlHost>();
    const double rate = host ? host->GetFramesPerSecond() : orvia::ITimelineControlHost::kDefaultFramesPerSecond;
    return rate > 0.0 ? rate : orvia::ITimelineControlHost::kDefaultFramesPerSecond;
}

} // namespace

CITVEventPrimitive::CITVEventPrimitive()
{
    SetTypeId(orvia::ptype::ITVEvent);
    SetRenderPassMask(orvia::ptype::kMaskTimelineControl);
}

CITVEventPrimitive::~CITVEventPrimitive() = default;

void CITVEventPrimitive::RegisterType()
{
    orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(orvia::ptype::ITVEvent, &MakeITVEvent);
}

CITVEvent* CITVEventPrimitive::FindEventAt(int32_t frame) const
{
    const auto found = std::find_if(m_events.begin(), m_events.end(),
                                    [frame](const std::unique_ptr<CITVEvent>& event) { return event->frame == frame; });
    return found == m_events.end() ? nullptr : found->get();
}

void CITVEventPrimitive::SetEventAt(CITVEvent& event, int32_t frame)
{
    event.frame = frame;
    if (CITVEvent* existing = FindEventAt(frame)) {
        *existing = event;
    } else {
        m_events.push_back(std::make_unique<CITVEvent>(event));
    }
}

intptr_t CITVEventPrimitive::SendEvent(const CITVEvent& event)
{
    orvia::IITVEventView* view = orvia::Service<orvia::IITVEventView>();
    if (!view) {
        return 0;
    }
    auto block = std::make_unique<orvia::ITVMessageBlock>();
    block->document = event.BuildDocument();
    block->targetAddress = event.targetAddress;
    block->targetPort = event.targetPort;
    if (event.transport == CITVEvent::kTransportPackage && event.packageMode == CITVEvent::kPackageFiles) {
        block->prefix = kITVDeleteAllPrefix;
        block->suffix = kITVTransmitSuffix;
    }
    return view->Transmit(std::move(block), event);
}

void CITVEventPrimitive::SendFirstEvent()
{
    if (!m_events.empty()) {
        SendEvent(*m_events.front());
    }
}

void CITVEventPrimitive::OnFrame(void*, int32_t* frame, void*)
{
    if (!frame) {
        return;
    }
    const bool playing = IsITVOutputPlaying();
    if (const CITVEvent* event = FindEventAt(*frame)) {
        if (playing) {
            SendEvent(*event);
            if (event->pause != 0) {
                m_pacingRestartPending = true;
            }
        } else if (orvia::IITVEventView* view = orvia::Service<orvia::IITVEventView>()) {
            view->ShowEvent(*event);
        }
    }
    if (!playing) {
        m_pacingRestartPending = true;
        return;
    }
    if (m_pacingRestartPending) {
        RestartPacing(*frame);
        return;
    }
    Pace(*frame);
}

void CITVEventPrimitive::RestartPacing(int32_t frame)
{
    m_pacingRestartPending = false;
    m_pacingStart = Clock::now();
    m_millisecondsPerFrame = static_cast<float>(1000.0 / ITVFramesPerSecond());
    m_pacingStartFrame = frame;
}

void CITVEventPrimitive::Pace(int32_t frame) const
{
    // A monotonic clock: the wait never ends early or hangs when a tick
    // counter wraps.
    const int64_t frames = static_cast<int64_t>(frame) - m_pacingStartFrame;
    if (frames <= 0) {
        return;
    }
    const auto target = std::chrono::milliseconds(
        static_cast<int64_t>(static_cast<double>(frames) * static_cast<double>(m_millisecondsPerFrame)));
    while (Clock::now() - m_pacingStart < target) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void CITVEventPrimitive::Serialize(CArchive& ar)
{
    CPrimitive::Serialize(ar);
    if (ar.IsStoring()) {
        ar << kRecordVersion << static_cast<int32_t>(m_events.size());
        for (const auto& event : m_events) {
            event->Serialize(ar);
        }
        return;
    }
    const int32_t version = orvia::archive::ReadLong(ar);
    if (version > kRecordVersion) {
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName,
                                QStringLiteral("an ITV event object record of a version this program does not read"));
    }
    const int32_t count = orvia::archive::ReadLong(ar);
    // Each event reads its own fields; a count beyond the record's bytes
    // ends in the archive's end-of-file error, not in an allocation.
    for (int32_t i = 0; i < count; ++i) {
        auto event = std::make_unique<CITVEvent>();
        event->Serialize(ar);
        m_events.push_back(std::move(event));
    }
}
