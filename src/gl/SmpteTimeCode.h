#pragma once

// CSmpteTimeCode: a time code as the renderer hardware reads and writes it:
// hours, minutes, seconds and frames packed as BCD into one 32-bit word (see
// SmpteBits for the layout), with the frame rate that converts between a time
// code and a frame count.
//
// Frame counts use the nominal rate R = rate + 0.5, truncated (29.97 -> 30,
// 23.976 -> 24, 59.94 -> 60). The drop-frame flag is carried and can be read
// and set, but no conversion applies it: counts never skip frame numbers.
//
// Frame counts map onto one 24-hour day: a count of a day or more wraps, and a
// negative count counts back from midnight (-1 is 23:59:59 and the last
// frame), so Bias steps backwards across midnight the way a time-code reader
// does. A rate below 0.5 has no nominal rate: its frame counts read only the
// frames field, and setting a count gives 00:00:00:00.
//
// "long" words of the exported interface are 32 bits here, as they are in the
// renderer's packed words.

#include "gl/SmpteBits.h"

#include <cstdint>

class CSmpteTimeCode
{
public:
    // The rate an array element starts with.
    static constexpr float kDefaultRate = 29.97f;

    // Word 0, drop-frame off.
    explicit CSmpteTimeCode(float rate = kDefaultRate);
    // Word 0, drop-frame off, then the four fields in the order hours,
    // minutes, seconds, frames.
    CSmpteTimeCode(int32_t hours, int32_t minutes, int32_t seconds, int32_t frames, float rate);
    // The word unchanged; drop-frame taken from bit 30 of the word.
    CSmpteTimeCode(uint32_t word, float rate);
    // Word 0, drop-frame off, then TotalFrames(frameCount).
    CSmpteTimeCode(int32_t frameCount, float rate);
    CSmpteTimeCode(const CSmpteTimeCode&) = default;
    CSmpteTimeCode& operator=(const CSmpteTimeCode&) = default;
    virtual ~CSmpteTimeCode();

    // The whole packed word. Setting it leaves the drop-frame member alone.
    uint32_t Long() const { return m_word; }
    void Long(uint32_t word) { m_word = word; }
    // The word with every flag bit cleared.
    uint32_t Naive() const { return m_word & kDigitMask; }
    SmpteBits Bits() const { return SmpteBits{m_word}; }

    float FPS() const { return m_rate; }
    void FPS(float rate) { m_rate = rate; }
    bool UseDropFrame() const { return m_dropFrame; }
    void UseDropFrame(bool on) { m_dropFrame = on; }
    // The rate plus 0.5, truncated; 0 for rates below 0.5 (and for NaN).
    int32_t NominalRate() const;

    // Field getters: units digit plus ten times the tens digit.
    int32_t Hours() const;
    int32_t Minutes() const;
    int32_t Seconds() const;
    int32_t Frames() const;
    // Field setters: units digit v mod 10, tens digit v / 10 reduced to the
    // width of its bits (mod 4 for hours and frames, mod 8 for minutes and
    // seconds); all other bits stay. A negative value stores 0.
    void Hours(int32_t value);
    void Minutes(int32_t value);
    void Seconds(int32_t value);
    void Frames(int32_t value);

    // frames + ((hours * 60 + minutes) * 60 + seconds) * R, saturated to 32 bits.
    int32_t TotalFrames() const;
    // Clears the whole word (flag bits included) and stores the count as a
    // time of day (see the class comment).
    void TotalFrames(int32_t frameCount);
    // TotalFrames(TotalFrames() + delta).
    void Bias(int32_t delta);

    // a.TotalFrames() - b.TotalFrames(), each at its own rate, saturated.
    int32_t operator-(const CSmpteTimeCode& other) const;

private:
    static constexpr uint32_t kDigitMask = 0x3F7F7F3Fu;

    int32_t Field(int shift, uint32_t tensMask) const;
    void SetField(int shift, uint32_t tensMask, int32_t value);
    void SetFromCount(int64_t frameCount);

    uint32_t m_word = 0;
    float m_rate = kDefaultRate;
    bool m_dropFrame = false;
};
