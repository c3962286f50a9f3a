#pragma once

// A texture target as a texture update by name gives it (UWM_UPDATE_TEXTURE):
// "object:index:surface" when the second field is a whole number (index 0:
// every texture), else "object:channel:surface" with the channel name up
// to the last ":" ("All": every channel).

#include <QString>

#include <cstdint>
#include <optional>

namespace orvia::views {

struct TextureTarget
{
    QString object;
    int32_t index = -1;
    QString channel;
    int32_t surface = 0;
};

// None for an empty object name, a missing or empty surface field, or a
// surface that is not a whole number.
std::optional<TextureTarget> ParseTextureTarget(const QString& target);

} // namespace orvia::views
