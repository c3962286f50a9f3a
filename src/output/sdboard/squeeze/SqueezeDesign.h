#pragma once

// The squeezeback designer's model: the start or end picture of both videos
// of one slot, shaped by width, height and position with an anchor, a
// locked aspect and justification, and turned into live-preview commands.
// Y counts field lines, so half a height change keeps the bottom edge and a
// quarter keeps the centre; the fractions lost by whole-number positions
// are carried (one carry across, one down, shared by both videos).

#include "output/sdboard/squeeze/SqueezeCommands.h"
#include "output/sdboard/squeeze/SqueezeRecords.h"

#include <array>
#include <cstdint>

namespace orvia {

class CSqueezeDesign
{
public:
    enum class Anchor { Centre, UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Edge { Top, Left, Centre, Right, Bottom };
    static constexpr int32_t kVideoA = 0, kVideoB = 1;
    static constexpr int32_t kLineWidth = kSqueezePixelsPerLine;
    // The clip units: one clip step is 8 pixels (or field lines).
    static constexpr int32_t kClipUnit = 8;
    static constexpr int32_t kDefaultFrames = 15;
    static constexpr int32_t kFilledFrames = 30;

    struct Video
    {
        int32_t height = 0, width = 0, x = 0, y = 0;
        int32_t clipTop = 0, clipBottom = 0, clipLeft = 0, clipRight = 0;
        int32_t on = 0;
        bool lockAspect = true;
        Anchor anchor = Anchor::UpperLeft;
    };

    // `limit`: the picture height, 486 (or 577 on a 625-line board).
    explicit CSqueezeDesign(int32_t limit = kSqueezeLines525) : m_limit(limit) {}

    // The record's start (end) picture into the model; when that end was
    // never initialised, the defaults (a 30 % picture for each video, B
    // right and down) go in instead and the end is marked initialised (and,
    // for the start, both effect lengths become 15 with ease).
    void Load(SqueezeSettings& record, bool end, int32_t pictureWidth, int32_t pictureHeight);
    // The model into the record's start (end) picture, with the clipping,
    // the video switches and the shared switches.
    void Store(SqueezeSettings& record, bool end) const;

    // A new width (height) of one video: locked, the other follows; the
    // anchor moves the picture.
    void SetWidth(int32_t video, int32_t width);
    void SetHeight(int32_t video, int32_t height);
    void Justify(int32_t video, Edge where);
    // The live-preview values of one video.
    CSqueezeCommands::Preview Preview(int32_t video) const;
    std::string PreviewCommand(int32_t video) const;

    Video& Of(int32_t video) { return m_videos[static_cast<size_t>(video)]; }
    const Video& Of(int32_t video) const { return m_videos[static_cast<size_t>(video)]; }
    int32_t Limit() const { return m_limit; }
    float HorizontalCarry() const { return m_carryX; }
    float VerticalCarry() const { return m_carryY; }
    void ResetCarries() { m_carryX = m_carryY = 0.0f; }

    int32_t layerOrder = 0;
    int32_t backgroundOn = 0, graphicPlaneOn = 0, graphicOnTop = 0;
    int32_t singleVideo = 0;

private:
    void ApplyAnchor(Video& v, int32_t previousWidth, int32_t previousHeight);
    static int32_t Carry(float& carry, float lost);

    int32_t m_limit;
    std::array<Video, 2> m_videos{};
    float m_carryX = 0.0f, m_carryY = 0.0f;
};

} // namespace orvia
