#include "output/effectsboard/AncPacketCheck.h"

#include "output/effectsboard/EffectsBoardVocabulary.h"
#include "core/types/VideoFormatCodes.h"

namespace orvia {

namespace {

constexpr int32_t kAncMaxByte = 255;
constexpr int32_t kAncMinUserWord = 4;
constexpr int32_t kAncMaxUserWord = 1019;

// The blanking lines a packet may use: 1 to `last`, except `excluded` (and `alsoExcluded`).
struct AncLines
{
    int32_t last;
    int32_t excluded;
    int32_t alsoExcluded;
};

bool AncLinesOf(int32_t code, AncLines* lines)
{
    switch (code) {
    case 525: *lines = {19, 10, 14}; return true;
    case 625: *lines = {22, 6, 6}; return true;
    case 150: case 159: case 160: *lines = {20, 7, 7}; return true;
    case 350: case 359: case 360: *lines = {25, 7, 7}; return true;
    default: return false;
    }
}

bool AncLineAllowed(int32_t code, int32_t line)
{
    AncLines lines{};
    if (!AncLinesOf(code, &lines))
        return false;
    return line >= 1 && line <= lines.last && line != lines.excluded && line != lines.alsoExcluded;
}

} // namespace

int32_t ValidateAncPacket(int32_t code, const AncPacket& packet)
{
    if (!AncLineAllowed(code, packet.line))
        return kAncLineNotAllowed;
    if (packet.did > kAncMaxByte || packet.did < 0)
        return kAncBadDid;
    if (packet.sdid > kAncMaxByte || packet.sdid < 0)
        return kAncBadSdid;
    if (packet.count >= kAncMaxByte || packet.count == 1 || packet.count < 0)
        return kAncBadCount;
    // The user data words the count names; words the packet lacks are not legal.
    for (int32_t i = 0; i < packet.count; ++i) {
        const int32_t word = i < static_cast<int32_t>(packet.words.size()) ? packet.words[static_cast<size_t>(i)] : 0;
        if (word < kAncMinUserWord || word > kAncMaxUserWord)
            return kAncBadUserWord;
    }
    const int32_t width = FormatCodeLineWidth(code);
    const int32_t room = IsSDFormatCode(code) ? width - (packet.count + 7) / 2 : width - 7 - packet.count;
    if (packet.position < 0 || packet.position >= room)
        return kAncDoesNotFit;
    return kAncPacketValid;
}

} // namespace orvia
