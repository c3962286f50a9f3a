#include "playlist/timing/PlayListTimeCode.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace orvia::playlist {

namespace {

constexpr std::size_t kTimeCodeTextLength = 11;
constexpr int32_t kSixty = 60;
constexpr int32_t kSecondsPerHour = 3600;
constexpr int32_t kNtscWholeRate = 30;
constexpr int32_t kPalWholeRate = 25;
constexpr int32_t kNtscDroppedLabels = 2;
constexpr int32_t kPalDroppedLabels = 5;

int32_t TwoDigits(const std::string& text, std::size_t at)
{
    return std::atoi(text.substr(at, 2).c_str());
}

uint32_t BcdPair(int32_t value)
{
    const auto v = static_cast<uint32_t>(std::abs(value) % 100);
    return ((v / 10) << 4) | (v % 10);
}

int32_t FromBcdPair(uint32_t pair)
{
    return static_cast<int32_t>(((pair >> 4) & 0xF) * 10 + (pair & 0xF));
}

} // namespace

CPlayListTimeCode::CPlayListTimeCode(int32_t hours, int32_t minutes, int32_t seconds, int32_t frames, float rate)
    : m_rate(rate), m_hours(hours), m_minutes(minutes), m_seconds(seconds), m_frames(frames)
{
    ComputeTotal();
    Format();
}

CPlayListTimeCode::CPlayListTimeCode(int32_t totalFrames, float rate) : m_rate(rate), m_total(totalFrames)
{
    SplitTotal();
    Format();
}

CPlayListTimeCode::CPlayListTimeCode(const std::string& text, float rate) : m_rate(rate)
{
    SetText(text);
}

CPlayListTimeCode CPlayListTimeCode::FromBcd(uint32_t bcd, float rate)
{
    CPlayListTimeCode code;
    code.m_rate = rate;
    code.SetBcd(bcd);
    return code;
}

void CPlayListTimeCode::SetRate(float rate)
{
    m_rate = rate;
    ComputeTotal();
}

void CPlayListTimeCode::SetText(const std::string& text)
{
    if (text.size() == kTimeCodeTextLength) {
        m_hours = TwoDigits(text, 0);
        m_minutes = TwoDigits(text, 3);
        m_seconds = TwoDigits(text, 6);
        m_frames = TwoDigits(text, 9);
        m_text = text;
    } else {
        m_hours = m_minutes = m_seconds = m_frames = 0;
        m_text = "00:00:00:00";
    }
    ComputeTotal();
}

void CPlayListTimeCode::SetBcd(uint32_t bcd)
{
    m_hours = FromBcdPair(bcd >> 24);
    m_minutes = FromBcdPair(bcd >> 16);
    m_seconds = FromBcdPair(bcd >> 8);
    m_frames = FromBcdPair(bcd);
    ComputeTotal();
    Format();
}

uint32_t CPlayListTimeCode::ToBcd() const
{
    return (BcdPair(m_hours % kHoursPerDay) << 24) | (BcdPair(m_minutes) << 16) | (BcdPair(m_seconds) << 8) |
           BcdPair(m_frames);
}

double CPlayListTimeCode::Milliseconds() const
{
    const double seconds = (static_cast<double>(m_hours) * kSixty + m_minutes) * kSixty + m_seconds;
    return seconds * 1000.0 + m_frames * 1000.0 / m_rate;
}

void CPlayListTimeCode::Add(const CPlayListTimeCode& other)
{
    const int32_t rate = WholeRate();
    m_frames += other.m_frames;
    m_seconds += other.m_seconds;
    m_minutes += other.m_minutes;
    m_hours += other.m_hours;
    if (rate > 0 && m_frames >= rate) {
        m_seconds += m_frames / rate;
        m_frames %= rate;
    }
    m_minutes += m_seconds / kSixty;
    m_seconds %= kSixty;
    m_hours += m_minutes / kSixty;
    m_minutes %= kSixty;
    m_hours %= kHoursPerDay;
    ComputeTotal();
    Format();
}

void CPlayListTimeCode::Subtract(const CPlayListTimeCode& other)
{
    const int32_t rate = WholeRate();
    m_frames -= other.m_frames;
    m_seconds -= other.m_seconds;
    m_minutes -= other.m_minutes;
    m_hours -= other.m_hours;
    while (m_frames < 0) {
        m_frames += rate;
        --m_seconds;
    }
    while (m_seconds < 0) {
        m_seconds += kSixty;
        --m_minutes;
    }
    while (m_minutes < 0) {
        m_minutes += kSixty;
        --m_hours;
    }
    while (m_hours < 0)
        m_hours += kHoursPerDay;
    ComputeTotal();
    Format();
}

bool CPlayListTimeCode::IsNotEarlierThan(const CPlayListTimeCode& other) const
{
    if (m_hours != other.m_hours)
        return m_hours > other.m_hours;
    if (m_minutes != other.m_minutes)
        return m_minutes > other.m_minutes;
    if (m_seconds != other.m_seconds)
        return m_seconds > other.m_seconds;
    return m_frames >= other.m_frames;
}

bool CPlayListTimeCode::IsDropFrameLabel() const
{
    const int32_t rate = WholeRate();
    if (rate == kNtscWholeRate)
        return m_minutes % 10 != 0 && m_seconds == 0 && m_frames < kNtscDroppedLabels;
    if (rate == kPalWholeRate)
        return m_minutes % 2 == 0 && m_minutes % 20 != 0 && m_seconds == 0 && m_frames < kPalDroppedLabels;
    return false;
}

void CPlayListTimeCode::ComputeTotal()
{
    const double seconds = (static_cast<double>(m_hours) * kSixty + m_minutes) * kSixty + m_seconds;
    m_total = static_cast<int32_t>(seconds * m_rate + m_frames + 0.5);
}

void CPlayListTimeCode::SplitTotal()
{
    if (m_rate <= 0.0F) {
        m_hours = m_minutes = m_seconds = 0;
        m_frames = m_total;
        return;
    }
    double rest = m_total;
    m_hours = static_cast<int32_t>(rest / (m_rate * kSecondsPerHour));
    rest -= m_hours * static_cast<double>(m_rate) * kSecondsPerHour;
    m_minutes = static_cast<int32_t>(rest / (m_rate * kSixty));
    rest -= m_minutes * static_cast<double>(m_rate) * kSixty;
    m_seconds = static_cast<int32_t>(rest / m_rate);
    m_frames = static_cast<int32_t>(std::lround(rest - m_seconds * static_cast<double>(m_rate)));
}

void CPlayListTimeCode::Format()
{
    char text[48];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d:%02d", m_hours, m_minutes, m_seconds, m_frames);
    m_text = text;
}

int32_t CPlayListTimeCode::WholeRate() const
{
    return static_cast<int32_t>(std::lround(m_rate));
}

} // namespace orvia::playlist
