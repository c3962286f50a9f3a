#include "devices/clipserver/ClipServerReplies.h"

namespace orvia::clipserver {

namespace {

constexpr size_t kPictureBytesPerPixel = 4;

bool ReadSize(const std::string& widthText, const std::string& heightText, int32_t* width, int32_t* height)
{
    int32_t w = 0;
    int32_t h = 0;
    if (!ParseNumberField(widthText, &w) || !ParseNumberField(heightText, &h) || w < 1 || h < 1 ||
        w > kLargestStillSide || h > kLargestStillSide)
        return false;
    *width = w;
    *height = h;
    return true;
}

} // namespace

bool ReadGreeting(const Fields& reply, ServerGreeting* greeting)
{
    int32_t channels = 0;
    if (reply.size() != 4 || !ParseNumberField(reply[3], &channels) || channels < 0)
        return false;
    greeting->version = reply[1];
    greeting->deviceType = reply[2];
    greeting->channels = channels;
    return true;
}

bool ReadStillSize(const Fields& reply, int32_t* width, int32_t* height)
{
    return reply.size() == 3 && ReadSize(reply[1], reply[2], width, height);
}

bool ReadStillInfo(const Fields& reply, StillInfo* info)
{
    if (reply.size() != 1 + StillInfo::kTexts)
        return false;
    for (size_t i = 0; i < StillInfo::kTexts; ++i)
        info->texts[i] = reply[1 + i];
    return true;
}

bool ReadStillPicture(const Fields& reply, int32_t* width, int32_t* height, const std::string** pixels)
{
    int32_t w = 0;
    int32_t h = 0;
    if (reply.size() != 4 || !ReadSize(reply[1], reply[2], &w, &h) ||
        reply[3].size() != static_cast<size_t>(w) * static_cast<size_t>(h) * kPictureBytesPerPixel)
        return false;
    *width = w;
    *height = h;
    *pixels = &reply[3];
    return true;
}

bool ReadNumberReply(const Fields& reply, int32_t* value)
{
    return reply.size() == 2 && ParseNumberField(reply[1], value);
}

} // namespace orvia::clipserver
