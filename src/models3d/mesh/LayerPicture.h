#pragma once

// Pictures a texture layer holds itself: a bitmap taken as the layer's image
// (object snapshots, colour ramps), and a colour ramp's image drawn again
// from the anchors and drawing case a layer keeps (a ramp layer read from a
// message).

#include <QString>

#include <cstdint>
#include <memory>

class CDib;

namespace orvia {

struct LayerImage;
struct MaterialLayer;

// The side of the square image a stored ramp is drawn into again, and its
// bytes a pixel.
inline constexpr int32_t kStoredRampSide = 512;
inline constexpr int32_t kRampImageDepth = 4;

// The bitmap's pixels as a layer image (its rows are already bottom row
// first, padded to 4 bytes, in B, G, R(, A) order); null for an empty
// bitmap or one of other than 3 or 4 bytes a pixel.
std::shared_ptr<LayerImage> LayerImageFromDib(const CDib& picture);

// Draws the layer's ramp into a kStoredRampSide square image that the layer
// takes (depth 4, B, G, R, A order); the name the texture pool knows the
// ramp by, or empty (the layer unchanged) when the anchors or the drawing
// case give no image.
QString RebuildRampImage(MaterialLayer& layer);

} // namespace orvia
