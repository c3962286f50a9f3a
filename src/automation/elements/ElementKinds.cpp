#include "automation/elements/ElementKinds.h"

#include <array>
#include <cstddef>

namespace orvia::automation {

namespace {

constexpr std::array<const char*, 43> kPrimitiveTypeNames = {
    "Unknown",          "ThreeDCharacter",   "WavefrontObject",          "ThreeDStudioObject",
    "ImageObject",      "OrthographicCamera", "PerspectiveCamera",       "GlobalLight",
    "DirectionalLight", "PositionalLight",   "Spotlight",                "TextWindow",
    "LoopObject",       "PauseObject",       "Clip",                     "VideoRegion",
    "ClockTimer",       "AnimatedElement",   "Mix",                      "Flipbook",
    "ITVEvent",         "MultiFXObj",        "SplineWindow",             "SqueezeBackRegion",
    "ThreeDTemplate",   "Custom",            "ProxyBased",               "Media",
    "EventObject",      "CameraTarget",      "TwoDTemplate",             "TwoDRow",
    "GeoPlugin",        "DirectTextObject",  "ClothObject",              "ColladaObject",
    "ColladaPerspectiveCamera", "ColladaDirectionalLight", "ColladaSpotLight", "AutoSpacing",
    "Placeholder",      "DataObject",        "PictureObject",
};

constexpr std::array<const char*, 13> kElementKindNames = {
    "ImageElement",   "TemplateElement", "WindowElement",     "BrowserBitmapElement", "BrowserMessageElement",
    "StaticElement",  "FlipbookElement", "RowElement",        "ClipElement",          "Character2D",
    "MovieElement",   "ThreeDObjectElement", "Template3D",
};

template <std::size_t N>
const char* NameAt(const std::array<const char*, N>& names, int32_t value)
{
    return value >= 0 && static_cast<std::size_t>(value) < N ? names[static_cast<std::size_t>(value)] : nullptr;
}

} // namespace

const char* GetPrimitiveTypeName(int32_t typeId)
{
    return NameAt(kPrimitiveTypeNames, typeId);
}

const char* GetElementKindName(int32_t kind)
{
    return NameAt(kElementKindNames, kind);
}

} // namespace orvia::automation
