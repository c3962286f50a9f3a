#include "output/virtual/Letterbox.h"

namespace orvia {

LetterboxRect FitLetterbox(int32_t clientWidth, int32_t clientHeight, int32_t frameWidth, int32_t frameHeight)
{
    if (clientWidth <= 0 || clientHeight <= 0 || frameWidth <= 0 || frameHeight <= 0)
        return {};
    // At full client height the picture would be this wide.
    const double fullHeightWidth = static_cast<double>(clientHeight) / frameHeight * frameWidth;
    LetterboxRect rect;
    if (fullHeightWidth <= clientWidth) {
        rect.width = static_cast<int32_t>(fullHeightWidth);
        rect.height = clientHeight;
    } else {
        rect.width = clientWidth;
        rect.height = static_cast<int32_t>(static_cast<double>(clientWidth) / fullHeightWidth * clientHeight);
    }
    rect.x = (clientWidth - rect.width) / 2;
    rect.y = (clientHeight - rect.height) / 2;
    return rect;
}

} // namespace orvia
