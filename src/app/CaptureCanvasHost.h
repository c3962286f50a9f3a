#pragma once

// CCaptureCanvasHost: the canvas a captured SD board picture is placed on
// (orvia::ICaptureCanvas): the main frame, its active canvas view and the
// current scene of the view's document, looked up at each call. The picture
// becomes the 2D image of the scene's node "Video Capture": reloaded in the
// node's image object, or a new image object in a new node made as the view
// makes nodes (at the origin, scale 1, from the current frame; a little
// lower and smaller when the picture asks for the adjusted placement). The image
// takes the picture's pixels at their own size, the canvas size as its
// reference.
//
// User-interface thread only, like the view.

#include "core/ports/CaptureCanvas.h"

class C2DObjectPrimitive;

namespace orvia {

class CCaptureCanvasHost : public ICaptureCanvas
{
public:
    bool HasMainFrame() const override;
    bool HasActiveView() const override;
    bool HasCurrentScene() const override;
    NodeContent FindNode(const QString& name) const override;
    QSize CanvasSize() const override;
    void MakeCurrent() override;
    void ReloadImage(const QString& name, const CapturePicture& picture) override;
    bool AddImage(const QString& name, const CapturePicture& picture) override;
    void Invalidate() override;
    void LockRendering(bool lock) override;

private:
    // Loads the picture into the image; false when it cannot take it.
    static bool Load(C2DObjectPrimitive& image, const CapturePicture& picture);
    // The active view's 2D object dialog edits the image from now on.
    static void ShowProperties(C2DObjectPrimitive& image);
};

} // namespace orvia
