#pragma once

// ICaptureCanvas: the canvas a captured board picture is placed on: the main
// frame's active canvas view and the current scene of its document, where
// the picture becomes the 2D image of the node "Video Capture".
//
// A service; without one there is no main frame. Implemented by: the
// application, over the main frame's active canvas view.

#include <QSize>
#include <QString>

#include <cstdint>

namespace orvia {

// A picture for the canvas: 32-bit pixels, top row first, with the scale and
// reference size its image object takes.
struct CapturePicture
{
    const uint8_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    double scaleX = 1.0;
    double scaleY = 1.0;
    int32_t referenceWidth = 0;
    int32_t referenceHeight = 0;
    // A new node of the picture stands slightly lower and smaller (x 0,
    // y -0.009, scale 0.999 x 0.998), as imported images do while the
    // preference "XY VIEW ADJUST" is on; else at the origin, scale 1.
    bool adjustedPlacement = false;
    // The view's property display (its 2D object dialog) edits the image
    // once it holds the picture.
    bool showProperties = false;
};

class ICaptureCanvas
{
public:
    // What the current scene holds under a node name.
    enum class NodeContent { Missing, NoObject, Image, OtherObject };

    virtual ~ICaptureCanvas() = default;
    virtual bool HasMainFrame() const = 0;
    virtual bool HasActiveView() const = 0;
    virtual bool HasCurrentScene() const = 0;
    virtual NodeContent FindNode(const QString& name) const = 0;
    // The canvas's width and height in pixels.
    virtual QSize CanvasSize() const = 0;
    // Makes the view's rendering context current on the calling thread.
    virtual void MakeCurrent() = 0;
    // The 2D image of the node `name`: its uploaded texture and display list
    // discarded, the picture loaded (its result not examined), its scale and
    // reference size set.
    virtual void ReloadImage(const QString& name, const CapturePicture& picture) = 0;
    // A new 2D image of the picture in a new node `name`; false, with nothing
    // added, when the picture could not be loaded.
    virtual bool AddImage(const QString& name, const CapturePicture& picture) = 0;
    // Repaints the view without erasing it.
    virtual void Invalidate() = 0;
    // The view's render lock, taken (true) and released (false) around a
    // change of its scene: the view draws nothing while it is held.
    virtual void LockRendering(bool lock) { (void)lock; }
};

} // namespace orvia
