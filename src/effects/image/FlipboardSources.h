#pragma once

// The objects of a scene whose picture a Flipboard may show on the backs of
// its tiles: the scene's 2D images, except the images the effects
// themselves make (their node names start with "ImgEffect."), and its
// text-window family objects (text windows, clocks and timers, spline
// windows). A 2D image's picture is read from its texture at every build;
// a text window's is drawn off screen when it is chosen and when the
// effect is refreshed (GrabFlipboardTextWindow), and kept with the record.

#include <QString>
#include <QStringList>

class CNode;
class CSceneGraph;

namespace orvia {

class CFlipboardParams;

namespace image {

// Whether an object of this node name may be a back picture's source.
bool IsFlipboardSourceName(const QString& nodeName);
// Whether the node's object is of the text-window family.
bool IsFlipboardTextWindow(const CNode& node);
// The node names of the scene's objects that may be sources, in the
// scene's order.
QStringList FlipboardObjectSources(const CSceneGraph& scene);
// Draws a text-window family object off screen into its frame buffer's
// canvas target at the frame buffer's resolution, every other node of the
// scene hidden meanwhile (its ancestors and the characters under a 3D
// template aside) and shown again after, the window in object-texture mode;
// the picture (rows from the bottom, R, G, B, A) becomes the back picture
// of `params` with the node's name as its source. The context current
// before is current again after. False, `params` untouched, while the
// scene plays, and without a frame buffer, a context or a picture.
bool GrabFlipboardTextWindow(CNode& node, CFlipboardParams& params);

} // namespace image

} // namespace orvia
