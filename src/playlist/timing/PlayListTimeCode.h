#pragma once

// CPlayListTimeCode: a playlist time code: its text "HH:MM:SS:FF", its
// frame rate (30 by default), the four numbers and the total frame count
// (((h x 60 + m) x 60 + s) x rate + f, rounded). Playlists add and subtract
// time codes field by field with a 24-hour wrap, keep take times as packed
// BCD words (hours in the high byte: tens and units of hours, minutes,
// seconds and frames, four bits each) and test drop-frame labels.

#include <cstdint>
#include <string>

namespace orvia::playlist {

class CPlayListTimeCode
{
public:
    static constexpr float kDefaultRate = 30.0F;
    static constexpr int32_t kHoursPerDay = 24;

    CPlayListTimeCode() = default;
    CPlayListTimeCode(int32_t hours, int32_t minutes, int32_t seconds, int32_t frames, float rate);
    CPlayListTimeCode(int32_t totalFrames, float rate);
    // Exactly 11 characters parse (hours 0-1, minutes 3-4, seconds 6-7,
    // frames 9-10); any other text is "00:00:00:00".
    CPlayListTimeCode(const std::string& text, float rate);

    static CPlayListTimeCode FromBcd(uint32_t bcd, float rate);

    const std::string& Text() const { return m_text; }
    float Rate() const { return m_rate; }
    int32_t Hours() const { return m_hours; }
    int32_t Minutes() const { return m_minutes; }
    int32_t Seconds() const { return m_seconds; }
    int32_t Frames() const { return m_frames; }
    int32_t Total() const { return m_total; }

    void SetRate(float rate);
    void SetText(const std::string& text);
    void SetBcd(uint32_t bcd);
    // Hours modulo 24.
    uint32_t ToBcd() const;
    double Milliseconds() const;
    double FramePeriodMs() const { return 1000.0 / m_rate; }

    // Field by field: frames carry at the rounded rate, seconds and
    // minutes at 60, hours wrap at 24.
    void Add(const CPlayListTimeCode& other);
    void Subtract(const CPlayListTimeCode& other);
    // Not earlier than `other` (hours, minutes, seconds, then frames).
    bool IsNotEarlierThan(const CPlayListTimeCode& other) const;
    // A label a drop-frame count skips (at 30 or 25 frames per second).
    bool IsDropFrameLabel() const;

private:
    void ComputeTotal();
    void SplitTotal();
    void Format();
    int32_t WholeRate() const;

    std::string m_text = "00:00:00:00";
    float m_rate = kDefaultRate;
    int32_t m_hours = 0;
    int32_t m_minutes = 0;
    int32_t m_seconds = 0;
    int32_t m_frames = 0;
    int32_t m_total = 0;
};

} // namespace orvia::playlist
