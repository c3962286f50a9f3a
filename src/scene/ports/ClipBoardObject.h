#pragma once

// IClipBoardObject: the plug-in board object that plays the clips of media
// primitives. Its name heads the property namespace in which the board
// keeps a clip's properties ("<name>::Vexo Clip Properties"), among them the
// GUID of the audio node linked to the clip. The effects board's clip object
// implements it, installed as a service at start-up; without one no node has
// a linked node.
//
// Implemented by: CVexoClipBoardObject (output/effectsboard/VexoClipBoardObject.h)

#include <QString>

namespace orvia {

class IClipBoardObject
{
public:
    virtual ~IClipBoardObject() = default;
    // The board object's name ("Vexo Clip" for the board's clip objects).
    virtual QString GetName() const = 0;
};

} // namespace orvia
