#pragma once

// IClipBoardObject: the plug-in board object that plays the clips of media
// primitives. Its name heads the property namespace in which the board
// keeps a clip's properties ("<name>::Vexo Clip Properties"), among them the
// GUID of the audio node linked to the clip. The plug-in host implements it
// and installs it as a service; without one no node has a linked node.
//
// Implemented by: the plug-in host, not built yet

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
