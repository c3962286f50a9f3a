#include "views/timeline/TimeAxis.h"

#include "core/types/TimeCodeValue.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace orvia::timeline {

namespace {

// Within this many frames of an end (exclusive) the range scrolls.
constexpr int32_t kTimeAxisScrollMargin = 5;
// A zoom whose span differs from the shown one by no more is left alone.
constexpr double kTimeAxisSpanTolerance = 2.0;
constexpr float kTimeAxisZoomStep = 1.0f;
constexpr double kTimeAxisFitMargin = 1.1;

int32_t TimeAxisRound(double value)
{
    return static_cast<int32_t>(std::lround(value));
}

// Seconds between labels (0: none), between second marks, and the kind of
// frame marks, by density.
struct TimeAxisDensityRow
{
    double upTo;
    int32_t labelSeconds;
    int32_t markSeconds;
};

constexpr TimeAxisDensityRow kTimeAxisDensityRows[] = {
    {0.0625, 0, 15}, {0.125, 30, 15}, {0.25, 15, 5}, {0.38, 10, 2}, {0.6, 5, 1}, {1.0, 2, 1},
};

// The frame-mark step at a density (0: no frame marks).
double TimeAxisFrameStep(double density, int32_t rate)
{
    if (density <= 1.0)
        return 0.0;
    if (density <= 2.0)
        return rate / 2.0;
    if (density <= 4.0)
        return rate / 4.0;
    if (density <= 8.0) {
        if (rate % 2 == 0)
            return 2.0;
        const int32_t limit = TimeAxisRound(rate / 4.0);
        for (int32_t divisor = limit; divisor > 1; --divisor) {
            if (rate % divisor == 0)
                return divisor;
        }
        return 1.0;
    }
    return 1.0;
}

} // namespace

int32_t CTimeAxis::WholeRate() const
{
    return std::max(1, WholeFrameRate(m_rate));
}

void CTimeAxis::SetFrameRate(float framesPerSecond)
{
    if (!(framesPerSecond > 0.0f))
        return;
    m_rate = framesPerSecond;
    m_page = TimeAxisRound(framesPerSecond);
}

void CTimeAxis::SetRange(int32_t min, int32_t max)
{
    m_min = std::max(0, min);
    m_max = std::max(m_min, max);
}

void CTimeAxis::SetPosition(int32_t frame)
{
    AutoScroll(frame, m_page, false);
    m_position = frame;
}

int32_t CTimeAxis::FrameToPixel(int32_t frame) const
{
    if (frame < m_min)
        return -1;
    return TimeAxisRound((frame - m_min) * static_cast<double>(m_zoom));
}

int32_t CTimeAxis::PixelToFrame(int32_t x) const
{
    if (x < 0)
        return -1;
    const double ticks = x / static_cast<double>(m_zoom);
    const double below = std::floor(ticks);
    // Strictly nearer to the next tick takes it; a tie keeps the earlier.
    const int32_t offset = static_cast<int32_t>(below) + (ticks - below > 0.5 ? 1 : 0);
    return m_min + offset;
}

double CTimeAxis::PixelsPerFrame() const
{
    return m_zoom * WholeRate() / 30.0;
}

void CTimeAxis::AutoScroll(int32_t position, int32_t step, bool force)
{
    int32_t shift = 0;
    if (position - m_max > -kTimeAxisScrollMargin)
        shift = force ? 1 : position - m_max + step;
    else if (m_min - position > -kTimeAxisScrollMargin)
        shift = force ? -1 : -(m_min - position + step);
    if (shift == 0)
        return;
    const int32_t span = m_max - m_min;
    m_min += shift;
    m_max += shift;
    if (m_min < 0) {
        m_min = 0;
        m_max = span;
    }
}

void CTimeAxis::SetZoomLevel(float zoom)
{
    m_zoomToLength = false;
    m_zoom = zoom;
    ApplyZoom();
}

bool CTimeAxis::ZoomIn()
{
    if (m_zoom >= kMaximumZoom)
        return false;
    SetZoomLevel(m_zoom + kTimeAxisZoomStep);
    return true;
}

bool CTimeAxis::ZoomOut()
{
    if (m_zoom <= kNormalZoom)
        return false;
    SetZoomLevel(m_zoom - kTimeAxisZoomStep);
    return true;
}

void CTimeAxis::ApplyZoom()
{
    m_zoom = std::max(m_zoom, kNormalZoom);
    const double span = m_max - m_min;
    const double wanted = m_width / static_cast<double>(m_zoom);
    if (std::abs(wanted - span) > kTimeAxisSpanTolerance && span > 0.0) {
        const double difference = span - wanted;
        const double position = std::clamp<double>(m_position, m_min, m_max);
        double min = m_min + (position - m_min) / span * difference;
        double max = m_max - (m_max - position) / span * difference;
        if (min < 0.0) {
            max -= min;
            min = 0.0;
        }
        m_min = TimeAxisRound(min);
        m_max = TimeAxisRound(max);
    }
    UpdatePageForZoom();
    if (m_min == 0)
        m_position = m_min;
}

void CTimeAxis::ZoomToAnimationLength(int32_t maxEndFrame, int32_t currentFrame)
{
    m_zoomToLength = true;
    m_position = 0;
    m_min = 0;
    int32_t shown = currentFrame <= maxEndFrame ? static_cast<int32_t>(maxEndFrame * kTimeAxisFitMargin) : currentFrame;
    shown = std::max(shown, 1);
    // Rounded half up to three decimals.
    const int64_t thousandths = (static_cast<int64_t>(m_width) * 10000 / shown + 5) / 10;
    m_zoom = std::max(static_cast<float>(thousandths / 1000.0), kLowestFitZoom);
    m_max = static_cast<int32_t>(m_width / m_zoom);
    UpdatePageForZoom();
}

bool CTimeAxis::Resize(int32_t width)
{
    m_zoom = std::max(m_zoom, kLowestFitZoom);
    m_width = std::max(width, 0);
    if (m_zoomToLength)
        return true;
    m_zoom = std::max(m_zoom, kNormalZoom);
    m_max = m_min + static_cast<int32_t>(m_width / m_zoom);
    m_position = m_min;
    return false;
}

void CTimeAxis::UpdatePageForZoom()
{
    m_page = std::max(1, TimeAxisRound(m_rate / (m_zoom * 0.5)));
}

double CTimeAxis::Density() const
{
    return WholeRate() * (1.0 / 30.0) * m_zoom;
}

std::vector<RulerMark> CTimeAxis::RulerMarks() const
{
    std::vector<RulerMark> marks;
    const int32_t rate = WholeRate();
    const double density = Density();
    int32_t labelSeconds = 1;
    int32_t markSeconds = 1;
    for (const TimeAxisDensityRow& row : kTimeAxisDensityRows) {
        if (density <= row.upTo) {
            labelSeconds = row.labelSeconds;
            markSeconds = row.markSeconds;
            break;
        }
    }
    const int32_t minute = 60 * rate;
    const int32_t markFrames = markSeconds * rate;
    const auto firstMultiple = [this](int32_t every) { return (m_min + every - 1) / every * every; };
    for (int32_t frame = firstMultiple(minute); frame < m_max; frame += minute) {
        if (const int32_t x = FrameToPixel(frame); x >= 0)
            marks.push_back({RulerMark::Kind::Minute, frame, x, true});
    }
    for (int32_t frame = firstMultiple(markFrames); frame < m_max; frame += markFrames) {
        if (frame % minute == 0)
            continue;
        const bool labelled = labelSeconds > 0 && frame % (labelSeconds * rate) == 0;
        if (const int32_t x = FrameToPixel(frame); x >= 0)
            marks.push_back({RulerMark::Kind::Second, frame, x, labelled});
    }
    const double step = TimeAxisFrameStep(density, rate);
    if (step <= 0.0)
        return marks;
    double frame = static_cast<double>(m_min / rate * rate);
    while (TimeAxisRound(frame) < m_min)
        frame += step;
    for (; frame < m_max; frame += step) {
        const int32_t rounded = TimeAxisRound(frame);
        if (rounded % rate == 0) {
            frame = rounded;
            continue;
        }
        const int32_t at = static_cast<int32_t>(frame);
        marks.push_back({RulerMark::Kind::Frame, at, FrameToPixel(at), false});
    }
    return marks;
}

std::string CTimeAxis::TimeCodeText(int32_t frame) const
{
    TimeCodeValue value;
    value.rate = WholeRate();
    value.total = frame;
    return FormatTimeCode(value, true);
}

} // namespace orvia::timeline
