#pragma once

// IObjectMediaUpdates: the updates of objects whose subsystems lie outside
// the main frame and the 2D objects: a 3D template's text (the 3D text
// templates) and an object's texture file (3D and plug-in objects). Remote
// field data, template data messages and the U command reach them here (a
// movie's file goes to the canvas view, ICanvasView::UpdateMovie). Each answers 0 when the object took the
// value, else its error code (0x41D4 for an object not of its kind).
//
// Those subsystems install it as a service; without one no such object
// takes a value: a texture update answers 0x41D4, a 3D template's
// text is only logged (it does not fail the field data it came in).
//
// Implemented by: orvia::CMovieServices of src/app/ (3D templates' text, the 3D models' and the plug-in objects' textures)

#include <QString>

#include <cstdint>

class CPrimitive;

namespace orvia {

class IObjectMediaUpdates
{
public:
    virtual ~IObjectMediaUpdates() = default;
    virtual int32_t SetTemplateText(CPrimitive& object, const QString& text) = 0;
    // `file` found already in the "Images" or "Movies" folder.
    virtual int32_t UpdateTexture(CPrimitive& object, const QString& file) = 0;
};

} // namespace orvia
