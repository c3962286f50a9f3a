// The canvas view's background made from a client's pixels (the scene
// proxy's SetBackgroundRGBA): the pixels become an image object uploaded
// with the view's context current, kept as the temporary background or set
// as the canvas background in one undo step.

#include "views/MfcglView.h"
#include "views/MfcglViewPrivate.h"

#include "document/TimelineDoc.h"
#include "objects2d/2DObjectPrimitive.h"
#include "platform/log/Logger.h"

#include <memory>
#include <string>

namespace {

constexpr int32_t kPixelBackgroundRgba = 4;
constexpr int32_t kPixelBackgroundRgb = 3;
constexpr uint8_t kPixelBackgroundOpaque = 255;
const char* const kPixelBackgroundName = "TempBackground";

// RGBA rows, bottom row first, as the image object takes them.
std::vector<uint8_t> PixelBackgroundRows(const std::vector<uint8_t>& pixels, int32_t width, int32_t height,
                                         int32_t bytesPerPixel)
{
    const auto columns = static_cast<std::size_t>(width);
    const auto rows = static_cast<std::size_t>(height);
    const auto step = static_cast<std::size_t>(bytesPerPixel);
    std::vector<uint8_t> rgba(columns * rows * kPixelBackgroundRgba);
    for (std::size_t row = 0; row < rows; ++row) {
        const uint8_t* source = pixels.data() + (rows - 1 - row) * columns * step;
        uint8_t* target = rgba.data() + row * columns * kPixelBackgroundRgba;
        for (std::size_t x = 0; x < columns; ++x) {
            for (std::size_t c = 0; c < kPixelBackgroundRgb; ++c)
                target[x * kPixelBackgroundRgba + c] = source[x * step + c];
            target[x * kPixelBackgroundRgba + kPixelBackgroundRgb] =
                step == kPixelBackgroundRgba ? source[x * step + kPixelBackgroundRgb] : kPixelBackgroundOpaque;
        }
    }
    return rgba;
}

} // namespace

// width x height pixels of 4 (RGBA) or 3 (RGB) bytes, top row first, as
// the picture "TempBackground": the temporary background (not stored,
// no undo step) or the canvas background as an undoable edit. False,
// nothing changed, for pixels that do not fill the size.
bool CMfcglView::SetPixelBackground(const std::vector<uint8_t>& pixels, int32_t width, int32_t height,
                                    int32_t bytesPerPixel, bool temporary)
{
    CTimelineDoc* document = m_state->document;
    if (!document || width < 1 || height < 1 ||
        (bytesPerPixel != kPixelBackgroundRgba && bytesPerPixel != kPixelBackgroundRgb) ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                             static_cast<std::size_t>(bytesPerPixel))
        return false;
    auto image = std::make_unique<C2DObjectPrimitive>();
    image->SetObjectName(QString::fromLatin1(kPixelBackgroundName));
    if (m_pContext)
        EnsureContextCurrent();
    bool loaded = false;
    try {
        loaded = image->LoadFromPixels(PixelBackgroundRows(pixels, width, height, bytesPerPixel).data(), width, height);
    } catch (const std::string& why) {
        CLogger::Instance().Log(7, "Main", "The background pixels could not be loaded: %s", why.c_str());
    }
    if (!loaded)
        return false;
    if (temporary)
        document->SetBackImage(std::shared_ptr<C2DObjectPrimitive>(std::move(image)));
    else
        document->SetBackground(std::move(image), false);
    m_state->InvalidateWhole();
    return true;
}
