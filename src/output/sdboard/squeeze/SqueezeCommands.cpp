#include "output/sdboard/squeeze/SqueezeCommands.h"

#include <initializer_list>

namespace orvia {

namespace {

constexpr const char* kSqueezeOpcode = "\\SQ";
constexpr const char* kSqueezeEnd = "\\\\";

std::string SqueezeCommand(const char* kind, std::initializer_list<int32_t> fields, const char* tail = "")
{
    std::string text = kSqueezeOpcode;
    text += '\\';
    text += kind;
    for (int32_t field : fields) {
        text += '\\';
        text += std::to_string(field);
    }
    text += tail;
    return text + kSqueezeEnd;
}

} // namespace

std::string CSqueezeCommands::Settings(int32_t slot, int32_t video, const SqueezeSettings& r)
{
    const bool a = video == kVideoA;
    return SqueezeCommand("S", {slot, video,
                                a ? r.aStartX : r.bStartX, a ? r.aEndX : r.bEndX,
                                a ? r.aStartY : r.bStartY, a ? r.aEndY : r.bEndY,
                                a ? r.aStartWidth : r.bStartWidth, a ? r.aEndWidth : r.bEndWidth,
                                a ? r.aStartHeight : r.bStartHeight, a ? r.aEndHeight : r.bEndHeight,
                                2 * (a ? r.aFrames : r.bFrames), a ? r.aEase : r.bEase, a ? r.aFade : r.bFade,
                                a ? r.aClipTop : r.bClipTop, a ? r.aClipBottom : r.bClipBottom,
                                a ? r.aClipLeft : r.bClipLeft, a ? r.aClipRight : r.bClipRight,
                                r.graphicPlaneOn, r.backgroundOn, a ? r.aOn : r.bOn, r.graphicOnTop, r.layerOrder,
                                r.word160, r.dissolve, r.singleVideo});
}

std::string CSqueezeCommands::SlotSettings(int32_t slot, const SqueezeSettings& record)
{
    return Settings(slot, kVideoA, record) + Settings(slot, kVideoB, record);
}

std::string CSqueezeCommands::PlayIn(int32_t slot, bool withGraphic)
{
    return SqueezeCommand("P", {slot, kVideoBoth}, withGraphic ? "\\F\\D" : "\\F\\N");
}

std::string CSqueezeCommands::PlayOut(int32_t slot)
{
    return SqueezeCommand("P", {slot, kVideoBoth}, "\\R\\N");
}

std::string CSqueezeCommands::Position(int32_t slot, int32_t video, int32_t frame)
{
    return SqueezeCommand("A", {slot, video, frame == 0 ? 0 : 2 * frame + 1});
}

std::string CSqueezeCommands::GraphicSwitches(bool graphicOnTop, bool graphicPlaneOn)
{
    return SqueezeCommand("G", {graphicOnTop ? 1 : 0, graphicPlaneOn ? 1 : 0});
}

std::string CSqueezeCommands::Background(bool on)
{
    return SqueezeCommand("B", {on ? 1 : 0, 0});
}

std::string CSqueezeCommands::Video(int32_t video, bool on, int32_t layerOrder)
{
    return SqueezeCommand("V", {video, on ? 1 : 0, layerOrder});
}

std::string CSqueezeCommands::PrimaryVideo()
{
    return SqueezeCommand("0", {});
}

std::string CSqueezeCommands::LivePreview(int32_t video, const Preview& p)
{
    return SqueezeCommand("T", {video, p.x, p.y, p.width, p.height, p.clipTop, p.clipBottom, p.clipLeft,
                                p.clipRight, p.graphicPlaneOn, p.backgroundOn, p.videoOn, p.graphicOnTop,
                                p.layerOrder, p.singleVideo});
}

} // namespace orvia
