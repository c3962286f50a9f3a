#pragma once

// orvia::MessageEntry: what the canvas document keeps for the message a
// scene holds, beside the scene itself: the canvas standard the message is
// made for, the standard it was stored with, the reconciled second standard,
// the resolution-change word of the last read, the object-naming counters,
// the canvas background, the message's name and file, and what the
// commands that set them keep with the message (display option, background
// colour record).
//
// The document keeps one per scene (CTimelineDoc::GetMessageEntry). The
// message file stores the canvas standard, counters 0 to 6 and the colour
// background; the rest is rebuilt by every read.

#include "gl/CS.h"
#include "scene/primitive/Primitive.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>

namespace orvia {

struct MessageEntry
{
    // Bits of the resolution-change word.
    static constexpr uint32_t kRateChanged = 0x1;
    static constexpr uint32_t kAspectChanged = 0x2;
    static constexpr uint32_t kSizeDiffers = 0x4;
    // Counters: 0 text windows, 1 crawls, 2 rolls, 3 clocks, 4 timers,
    // 5 unused, 6 type-on windows, 7 spline windows (not stored).
    static constexpr std::size_t kCounterCount = 8;
    static constexpr std::size_t kStoredCounterCount = 7;

    // The canvas the message is made for, and the copy a read reconciles.
    CS canvas{720, 486, 9, 10, 0, 0, 29.97f};
    CS second{720, 486, 9, 10, 0, 0, 29.97f};
    // The standard as the last read message stored it.
    CS native{720, 486, 9, 10, 0, 0, 29.97f};
    uint32_t changeWord = 0;
    std::array<uint16_t, kCounterCount> counters{};
    // The 3D-template naming counter (not stored).
    uint16_t templateCounter = 0;
    // The canvas background: a colour background (kinds 2 and 3, stored) or
    // an image (kind 4, not stored); null for none.
    std::unique_ptr<CPrimitive> background;
    QString name = QStringLiteral("Untitled");
    QString fileName;
    // Kept for the commands that set them (not stored in the file): the
    // message's display option and the colour record of its background
    // (six colour words and a level).
    int32_t displayOption = 0;
    std::array<uint32_t, 6> backgroundColours{};
    double backgroundLevel = 0.0;
};

} // namespace orvia
