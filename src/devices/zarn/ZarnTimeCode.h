#pragma once

// The decks' time code as the Zarn boards keep it: one 32-bit word of
// binary-coded decimal, frames in the low byte, then seconds, minutes and
// hours (two digits each, tens in the upper nibble). Words read from board
// memory are limited first (frames to the rate minus one, seconds and
// minutes to 59, hours to 24). Frame counts split without drop frame; a
// drop-frame system then moves a label that drop frame skips to the next
// one it keeps.

#include <cstdint>

namespace orvia::devices {

struct TimeCodeLabel
{
    int32_t hours = 0;
    int32_t minutes = 0;
    int32_t seconds = 0;
    int32_t frames = 0;
};

struct TimeCodeFormat
{
    // Whole frames a second (30 for 29.97).
    int32_t rate = 30;
    // The 25-frames rules of dropped labels apply.
    bool is25Frames = false;
    bool dropFrame = false;
};

// The word of a frame count of -1, and the answer for it.
inline constexpr uint32_t kNoTimeCodeWord = 0xFFFFFFFFu;
inline constexpr int32_t kNoFrame = -1;
// What a deck without time code shows: 23:59:59:29, or :24 on 25 frames.
inline constexpr uint32_t kDeckWithoutTimeCode30 = 0x23595929u;
inline constexpr uint32_t kDeckWithoutTimeCode25 = 0x23595924u;

uint32_t PackTimeCode(const TimeCodeLabel& label);
// The limited label of a word.
TimeCodeLabel UnpackTimeCode(uint32_t word, int32_t rate);

// A drop-frame system never shows this label.
bool IsDroppedLabel(const TimeCodeLabel& label, bool is25Frames);
// The label of this frame count is one that drop frame skips.
bool IsDroppedFrameCount(int64_t count, bool is25Frames);

// -1 gives kNoTimeCodeWord.
uint32_t FramesToTimeCode(int32_t frames, const TimeCodeFormat& format);
int32_t TimeCodeToFrames(uint32_t word, const TimeCodeFormat& format);
// A deck's time-code word as a frame; -1 when the deck shows no time code.
int32_t DeckFrame(uint32_t word, const TimeCodeFormat& format);
// `frame` moved by one frame forward or back, past the counts drop frame
// skips.
int32_t StepFrame(int32_t frame, bool forward, const TimeCodeFormat& format);

} // namespace orvia::devices
