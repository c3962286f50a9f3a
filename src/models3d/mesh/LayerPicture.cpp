#include "models3d/mesh/LayerPicture.h"

#include "models3d/mesh/MeshModel.h"
#include "render/Dib.h"

#include <cstring>

namespace orvia {

std::shared_ptr<LayerImage> LayerImageFromDib(const CDib& picture)
{
    const int32_t depth = picture.BytesPerPixel();
    if (picture.IsEmpty() || (depth != 3 && depth != 4))
        return nullptr;
    auto image = std::make_shared<LayerImage>();
    image->width = picture.Width();
    image->height = picture.Height();
    image->pixels.assign(picture.GetBits(), picture.GetBits() + picture.ByteCount());
    return image;
}

QString RebuildRampImage(MaterialLayer& layer)
{
    AnchorRamp anchors{};
    static_assert(sizeof anchors == sizeof layer.rampAnchors);
    std::memcpy(anchors.data(), layer.rampAnchors, sizeof layer.rampAnchors);
    CDib picture;
    if (!picture.CreateDibFromAnchor(kStoredRampSide, kStoredRampSide, anchors.data(),
                                     static_cast<DrawingCasesDef>(layer.rampGradientKind)) ||
        picture.BytesPerPixel() != kRampImageDepth)
        return {};
    std::shared_ptr<LayerImage> image = LayerImageFromDib(picture);
    if (!image)
        return {};
    layer.image = std::move(image);
    layer.imageDepth = picture.BytesPerPixel();
    layer.nativeByteOrder = false;
    return picture.GradatedName();
}

} // namespace orvia
