#pragma once

// The objects of a scene whose picture a Flipboard may show on the backs of
// its tiles: the scene's 2D images, except the images the effects
// themselves make (their node names start with "ImgEffect.").

#include <QString>
#include <QStringList>

class CSceneGraph;

namespace orvia::image {

// Whether an object of this node name may be a back picture's source.
bool IsFlipboardSourceName(const QString& nodeName);
// The node names of the scene's 2D images that may be sources, in the
// scene's order.
QStringList FlipboardObjectSources(const CSceneGraph& scene);

} // namespace orvia::image
