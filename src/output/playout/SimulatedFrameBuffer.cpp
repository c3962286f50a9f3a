#include "output/playout/SimulatedFrameBuffer.h"

#include "gl/CS.h"
#include "output/OfflineFrameTarget.h"
#include "output/OutputChannel.h"
#include "output/compositor/RenderOutputItems.h"
#include "output/scenes/PlayItem.h"
#include "scene/graph/SceneGraph.h"

#include <cmath>

namespace orvia {

namespace {

constexpr uint32_t kGlBgra = 0x80E1; // not a command id

} // namespace

CSimulatedFrameBuffer::CSimulatedFrameBuffer(IFrameBufferManager* manager, uint32_t standard, FrameRate rate, bool fast)
    : CFrameBuffer(manager), m_pacer(rate, fast), m_rate(rate)
{
    OutputChannel().UseTarget(this);
    OutputConsumers().SetOwn(this);
    SetStandard(standard);
    int32_t width = 0;
    int32_t height = 0;
    if (GetVideoStandardSize(StandardNumberOf(standard), &width, &height, nullptr)) {
        SetResolution(CS(width, height, 1, 1, 0, 0, static_cast<float>(rate.ToDouble())));
    }
}

CSimulatedFrameBuffer::CSimulatedFrameBuffer(IFrameBufferManager* manager)
    : CFrameBuffer(manager), m_rateFollowsStandard(true), m_pacer(ExactFrameRate(29.97), false),
      m_rate(m_pacer.GetRate())
{
    OutputChannel().UseTarget(this);
    OutputConsumers().SetOwn(this);
}

FrameRate CSimulatedFrameBuffer::StandardRate() const
{
    CS standard;
    GetCS(&standard);
    return ExactFrameRate(standard.frameRate);
}

double CSimulatedFrameBuffer::GetFrameRate() const
{
    return m_rate.Get().ToDouble();
}

bool CSimulatedFrameBuffer::IsLastCanvasFrame(int32_t frame)
{
    return frame >= m_canvasLastFrame;
}

CSimulatedFrameBuffer::~CSimulatedFrameBuffer()
{
    // The play calls this back-end's slots: it ends before the back-end goes.
    StopPlayThreads();
}

CSimulatedFrameBuffer::Record CSimulatedFrameBuffer::GetRecord() const
{
    std::lock_guard lock(m_recordLock);
    return m_record;
}

bool CSimulatedFrameBuffer::PrepareOutputBuffers(int32_t)
{
    m_outputFrame = 0;
    OutputConsumers().Restart();
    // The last frame of the canvas message this play may play (a static
    // message: its first).
    CSceneGraph* scene = GetScene();
    m_canvasLastFrame = scene && !scene->IsStatic(true) ? scene->GetMaxEndFrame() : 0;
    if (m_rateFollowsStandard) {
        const FrameRate rate = StandardRate();
        m_pacer.SetRate(rate);
        m_rate.Set(rate);
    }
    std::lock_guard lock(m_recordLock);
    const int64_t starts = m_record.starts;
    const int64_t finishes = m_record.finishes;
    m_record = Record{};
    m_record.starts = starts;
    m_record.finishes = finishes;
    return true;
}

bool CSimulatedFrameBuffer::StartOutput(int32_t)
{
    std::lock_guard lock(m_recordLock);
    ++m_record.starts;
    return true;
}

bool CSimulatedFrameBuffer::FinishOutput(int32_t, uint32_t)
{
    OutputConsumers().Stop();
    return true;
}

bool CSimulatedFrameBuffer::RenderItem(CPlayItem& item, int32_t frame, int32_t field, bool firstPass)
{
    if (CSceneGraph* scene = item.GetScene())
        PrepareOutputPass(*this, *scene, item.GetOutputFrame(), field, GetWidth(), GetHeight());
    return CFrameBuffer::RenderItem(item, frame, field, firstPass);
}

FrameStart CSimulatedFrameBuffer::BeginOutputFrame(OutputFrameStep& step, CompositeTarget& target)
{
    m_frameHandlerFailed = !COfflineFrameTarget::HearFrame(*this, step.frame);
    if (!step.items)
        return FrameStart::kSkip;
    target = CompositeTarget{GetWidth(), GetHeight(), nullptr, kGlBgra, 0};
    return FrameStart::kDraw;
}

int32_t CSimulatedFrameBuffer::EndOutputFrame(const OutputFrameStep& step, FrameStart, bool finished)
{
    // The software play ends with the canvas message's last frame.
    const bool ends = m_frameHandlerFailed || (step.items ? finished : IsLastCanvasFrame(step.frame));
    // The frame is drawn into the current context: the consumers take its
    // number and size, no pixels.
    OutputConsumers().Consume(OutputFrame{nullptr, GetWidth(), GetHeight(), 0, kGlBgra, step.frame});
    // The software play loop ends on any answer but 0.
    return (step.items ? kOutputFrameRendered : 0) | (ends ? kOutputFrameEnded : 0);
}

void CSimulatedFrameBuffer::BeginFrame(int32_t, int64_t)
{
    if (m_outputFrame == 0) {
        m_pacer.Start();
    }
}

void CSimulatedFrameBuffer::PaceFrame(int32_t)
{
    Pace();
}

bool CSimulatedFrameBuffer::DeliverFrame(const OutputFrame& frame)
{
    std::lock_guard lock(m_recordLock);
    ++m_record.frames;
    m_record.fields += IsInterlaced() ? 2 : 1;
    if (m_record.firstFrame < 0) {
        m_record.firstFrame = frame.frame;
    }
    m_record.lastFrame = frame.frame;
    return true;
}

void CSimulatedFrameBuffer::StopConsuming()
{
    std::lock_guard lock(m_recordLock);
    ++m_record.finishes;
}

void CSimulatedFrameBuffer::Pace()
{
    // Frame n is shown at the deadline of frame n + 1.
    const int64_t due = ++m_outputFrame;
    const FrameRate rate = m_pacer.GetRate();
    const long double exact = std::floor(static_cast<long double>(due) * static_cast<long double>(rate.denominator)
                                         * 1e9L / static_cast<long double>(rate.numerator));
    const int64_t drift = std::llabs(m_pacer.OffsetNanos(due) - static_cast<int64_t>(exact));
    const int64_t late = m_pacer.WaitFor(due);
    std::lock_guard lock(m_recordLock);
    m_record.driftNanos = std::max(m_record.driftNanos, drift);
    if (late > 0) {
        ++m_record.lateFrames;
        m_record.worstLateNanos = std::max(m_record.worstLateNanos, late);
    }
}

} // namespace orvia
