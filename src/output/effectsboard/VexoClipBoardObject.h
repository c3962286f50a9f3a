#pragma once

// CVexoClipBoardObject: the effects board's clip object as the scene's nodes
// ask it: its name heads the property namespace in which a clip keeps its
// board properties ("Vexo Clip::Vexo Clip Properties"), among them the
// GUID of the audio node the clip plays with. The program installs it at
// start-up, so that a media node stored with such a link finds its audio
// node whether a board is fitted or not.

#include "scene/ports/ClipBoardObject.h"

namespace orvia {

class CVexoClipBoardObject : public IClipBoardObject
{
public:
    // The board's object type of a clip (the clip and clip-with-key objects
    // are both named "Vexo Clip").
    static constexpr int32_t kClipObjectType = 1;

    QString GetName() const override;
};

} // namespace orvia
