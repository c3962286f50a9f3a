#pragma once

// The squeeze commands the squeezeback windows send an SD board (opcode
// "SQ"); the dialog, the designer and the quick tool build them all here.
// Slot numbers are 1 to 10. Video numbers: 1 Video A, 2 Video B, 3 both.

#include "output/sdboard/squeeze/SqueezeRecords.h"

#include <cstdint>
#include <string>

namespace orvia {

class CSqueezeCommands
{
public:
    static constexpr int32_t kVideoA = 1, kVideoB = 2, kVideoBoth = 3;

    // What one video shows in the designer's live preview ("\SQ\T\...").
    struct Preview
    {
        int32_t x = 0, y = 0, width = 0, height = 0;
        int32_t clipTop = 0, clipBottom = 0, clipLeft = 0, clipRight = 0;
        int32_t graphicPlaneOn = 0, backgroundOn = 0, videoOn = 0, graphicOnTop = 0, layerOrder = 0;
        int32_t singleVideo = 0;
    };

    // The settings of a slot on one video ("\SQ\S\slot\video\...": the 23
    // values of the record for that video).
    static std::string Settings(int32_t slot, int32_t video, const SqueezeSettings& record);
    // Both videos' settings, Video A first, in one string.
    static std::string SlotSettings(int32_t slot, const SqueezeSettings& record);
    // Play the slot in on both videos: "D" on the board that has just
    // received the slot's graphic, "N" on the others.
    static std::string PlayIn(int32_t slot, bool withGraphic);
    // Play the slot out.
    static std::string PlayOut(int32_t slot);
    // Show the slot's effect at a frame (position 0 for frame 0, else 2 × frame + 1).
    static std::string Position(int32_t slot, int32_t video, int32_t frame);
    static std::string GraphicSwitches(bool graphicOnTop, bool graphicPlaneOn);
    static std::string Background(bool on);
    static std::string Video(int32_t video, bool on, int32_t layerOrder);
    // Back to the primary (full-screen) video.
    static std::string PrimaryVideo();
    static std::string LivePreview(int32_t video, const Preview& preview);
};

} // namespace orvia
