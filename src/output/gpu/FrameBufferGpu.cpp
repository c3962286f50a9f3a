#include "output/gpu/FrameBufferGpu.h"

#include "output/displays/DisplayCollection.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"

namespace orvia {

namespace {

constexpr uint32_t kGpuStandardMask = 0xF0F;
constexpr size_t kMaxPendingTimings = 64;

Output::DisplayCollection* GpuDisplays()
{
    return Service<Output::DisplayCollection>();
}

double SecondsBetween(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

} // namespace

CFrameBufferGpu::CFrameBufferGpu(IFrameBufferManager* manager) : CFrameBufferVirtual(manager, 2) {}

CFrameBufferGpu::~CFrameBufferGpu()
{
    SetSwapInterval(0);
}

int32_t CFrameBufferGpu::GetGpuOutputCount()
{
    const Output::DisplayCollection* displays = GpuDisplays();
    return displays ? displays->GetOutputCount() : 0;
}

bool CFrameBufferGpu::GetGpuBoardTypeCode(int32_t, int32_t* code)
{
    if (!code)
        return false;
    *code = kGpuBoardTypeCode;
    return true;
}

Output::Display* CFrameBufferGpu::GetGpuDisplay(int32_t board)
{
    const Output::DisplayCollection* displays = GpuDisplays();
    return displays ? displays->GetOutputDisplay(board) : nullptr;
}

bool CFrameBufferGpu::ApplyGpuStandard(Output::Display* display, uint32_t word)
{
    if (!display || (word & kGpuStandardMask) != kGpuStandardBits)
        return false;
    return display->ChangeMode(static_cast<int32_t>(word >> kModeShift));
}

bool CFrameBufferGpu::ReadGpuStandard(Output::Display* display, uint32_t* word)
{
    int32_t mode = 0;
    if (!word || !display || !display->GetCurrentModeIndex(&mode))
        return false;
    *word = MakeGpuStandard(mode);
    return true;
}

QString CFrameBufferGpu::GetGpuOutputName(int32_t board)
{
    const Output::Display* display = GetGpuDisplay(board);
    return display ? QString::fromStdString(display->GetDisplayName()) : QStringLiteral("GPU");
}

Output::Display* CFrameBufferGpu::GetDisplay() const
{
    Output::DisplayCollection* displays = GpuDisplays();
    return displays && !m_deviceName.empty() ? displays->FindByDeviceName(m_deviceName) : nullptr;
}

bool CFrameBufferGpu::Open(int32_t mode, int32_t board, int32_t)
{
    if (mode != 1)
        return false;
    // Monitors moved or replaced since the displays were read: read again
    // (outputs keep device names, never displays, so none is left stale).
    if (Output::DisplayCollection* displays = GpuDisplays(); displays && !displays->IsMonitorLayoutUnchanged())
        displays->Refresh();
    Output::Display* display = GetGpuDisplay(board);
    m_deviceName = display ? display->GetDeviceName() : std::string();
    QRect rect;
    int32_t current = 0;
    if (display) {
        rect = display->GetMonitorRect();
        if (display->GetCurrentModeIndex(&current)) {
            if (const DisplayCS* record = display->GetMode(current))
                SetLayoutCanvas(CS(record->width, record->height, 1, 1, 0, 0, record->frameRate));
            CFrameBufferVirtual::SetStandard(MakeGpuStandard(current));
        }
    }
    const bool made = CreateOutputWindow(display ? &rect : nullptr, 0) != 0;
    AttachStreamingInputs();
    return made;
}

QString CFrameBufferGpu::GetBoardType() const
{
    const Output::Display* display = GetDisplay();
    return display ? QString::fromStdString(display->GetDisplayName()) : QStringLiteral("GPU");
}

bool CFrameBufferGpu::GetSerialNumber(QString* text) const
{
    if (!text)
        return false;
    if (const Output::Display* display = GetDisplay())
        *text = QString::fromStdString(display->GetShortName());
    return true;
}

bool CFrameBufferGpu::SetStandard(uint32_t word)
{
    Output::Display* display = GetDisplay();
    if (word == static_cast<uint32_t>(kUserResolution)) {
        // A bare user resolution: the display's mode of the canvas.
        CS canvas;
        int32_t mode = 0;
        if (!display || !GetLayoutCanvas(&canvas) || !display->FindModeForStandard(&mode, canvas))
            return false;
        word = MakeGpuStandard(mode);
    }
    if (!ApplyGpuStandard(display, word))
        return false;
    if (CVirtualOutputWnd* window = GetOutputWindow(); display && window) {
        window->SetScreenPosition(display->GetMonitorRect().x(), display->GetMonitorRect().y());
        window->SetClientSize(display->GetMonitorRect().width(), display->GetMonitorRect().height());
        window->Show(CVirtualOutputWnd::kShow);
    }
    return CFrameBufferVirtual::SetStandard(word);
}

bool CFrameBufferGpu::GetStandard(uint32_t* word) const
{
    return ReadGpuStandard(GetDisplay(), word);
}

bool CFrameBufferGpu::SetVideoRes(int32_t number)
{
    if (!CanChangeStandard(number))
        return false;
    const CustomCS* mode = GetUserResolution(Output::Display::kCurrentIndex);
    if (!mode)
        return false;
    SetResolution(CS(mode->width, mode->height, 1, 1, 0, 0, mode->frameRate));
    return CFrameBufferVirtual::SetVideoRes(number);
}

CustomCS* CFrameBufferGpu::GetUserResolution(int32_t id) const
{
    Output::Display* display = GetDisplay();
    return display ? display->GetMode(id) : nullptr;
}

bool CFrameBufferGpu::AddUserResolution(CustomCS*)
{
    return false; // a display's modes are its own
}

void CFrameBufferGpu::SetSwapInterval(int32_t interval)
{
    if (CVirtualOutputWnd* window = GetOutputWindow(); window && window->GetSwapInterval() != interval)
        window->SetSwapInterval(interval);
}

bool CFrameBufferGpu::StartOutput(int32_t limit)
{
    SetSwapInterval(1);
    return CFrameBufferVirtual::StartOutput(limit);
}

bool CFrameBufferGpu::FinishOutput(int32_t framesPlayed, uint32_t flags)
{
    const bool finished = CFrameBufferVirtual::FinishOutput(framesPlayed, flags);
    SetSwapInterval(0);
    return finished;
}

FrameStart CFrameBufferGpu::BeginOutputFrame(OutputFrameStep& step, CompositeTarget& target)
{
    m_frameBegun = std::chrono::steady_clock::now();
    return CFrameBufferVirtual::BeginOutputFrame(step, target);
}

int32_t CFrameBufferGpu::EndOutputFrame(const OutputFrameStep& step, FrameStart start, bool finished)
{
    const int32_t result = CFrameBufferVirtual::EndOutputFrame(step, start, finished);
    const auto rendered = std::chrono::steady_clock::now();
    std::lock_guard lock(m_timingLock);
    if (m_timings.size() >= kMaxPendingTimings)
        m_timings.pop_front();
    m_timings.push_back({step.frame, SecondsBetween(m_frameBegun, rendered), rendered});
    return result;
}

bool CFrameBufferGpu::DeliverFrame(const OutputFrame& frame)
{
    const auto taken = std::chrono::steady_clock::now();
    FrameTiming timing{frame.frame, 0.0, taken};
    {
        std::lock_guard lock(m_timingLock);
        while (!m_timings.empty() && m_timings.front().frame != frame.frame)
            m_timings.pop_front();
        if (!m_timings.empty()) {
            timing = m_timings.front();
            m_timings.pop_front();
        }
    }
    const bool delivered = CFrameBufferVirtual::DeliverFrame(frame);
    const auto swapped = std::chrono::steady_clock::now();
    CLogger::Instance().Log(1, "Timing", "GPU Frame %d. Capture: %g Event: %g Swap: %g\n", frame.frame, timing.capture,
                            SecondsBetween(timing.rendered, taken), SecondsBetween(taken, swapped));
    return delivered;
}

int32_t CFrameBufferGpu::CreateOutputWindow(const QRect* rect, uint32_t flags)
{
    if (CVirtualOutputWnd* window = GetOutputWindow(); window && window->IsAlive())
        return 0;
    if (!GetOutputWindow()) {
        auto window = std::make_unique<CVirtualOutputWnd>(QStringLiteral("GPU Output"), this);
        window->SetFullScreen(rect != nullptr);
        SetOutputWindow(std::move(window));
    }
    CVirtualOutputWnd* window = GetOutputWindow();
    if ((flags & 1) || IsRunning() || HasRenderingMarks())
        window->SetSelfPaint(false);
    return window->Create(QStringLiteral("Frame Buffer %1").arg(GetNumber()), rect) ? 1 : 0;
}

} // namespace orvia
