#include "app/FirstReadWarmUp.h"

#include "render/ImageFileReader.h"
#include "text/engine2d/EngineTypes.h"
#include "text/fonts/FontRequest.h"
#include "text/fonts/GlyphFontCache.h"

namespace orvia {

namespace {

// The weights a new text window's font comes in (normal and bold).
constexpr int32_t kNormalWeight = 400;
constexpr int32_t kBoldWeight = 700;

} // namespace

void WarmUpFirstRead()
{
    CGlyphFontCache& fonts = orvia::ServiceOrDefault<CGlyphFontCache>();
    const std::string family = engine2d::FaceNameOf(engine2d::DefaultLogFont()).toStdString();
    for (const int32_t weight : {kNormalWeight, kBoldWeight})
        fonts.GetFont(FontRequest{family, weight, false});
    ImageFileReader::Initialize();
}

} // namespace orvia
