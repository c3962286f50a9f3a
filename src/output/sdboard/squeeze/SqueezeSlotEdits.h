#pragma once

// The edits the squeezeback dialog makes to one slot's record: the message
// text test, the swap of start and end, the A/B copy and paste, the start
// and end clipboards and Clear Effect.

#include "output/sdboard/squeeze/SqueezeRecords.h"

#include <array>
#include <cstdint>
#include <string>

namespace orvia {

class CSqueezeSlotEdits
{
public:
    // A copied start or end picture: for Video A then Video B, height,
    // width, X, Y, video on, clip bottom, clip left, clip right, clip top.
    using Picture = std::array<int32_t, 18>;
    // The effect length given to a picture filled from the other end.
    static constexpr int32_t kFilledFrames = 30;

    // A "Msg" text names a message (rather than a number) when it has more
    // than 8 characters or holds a letter.
    static bool IsMessageName(const std::string& text);
    // Start and end height, width, X and Y of both videos change places.
    static void SwapStartEnd(SqueezeSettings& record);
    // PASTE A/B: the geometry, timing and switches (words 4 to 160), the
    // dissolve and the active flag; not the GPI numbers, names or flags.
    static void PasteAb(SqueezeSettings& into, const SqueezeSettings& from);
    static Picture CopyPicture(const SqueezeSettings& record, bool end);
    // Writes the picture into the start (end) values; a video whose other
    // end is empty (height and width 0) gets the same values there, and an
    // effect length of 0 becomes 30.
    static void PastePicture(SqueezeSettings& record, const Picture& picture, bool end);
    // Clear Effect: words 4 to 160 zero, word 164 -1, no dissolve, not
    // active, neither end initialised. The slot's name is the caller's.
    static void ClearEffect(SqueezeSettings& record);
};

} // namespace orvia
