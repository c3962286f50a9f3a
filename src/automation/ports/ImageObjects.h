#pragma once

// IImageObjects: where the root object's Image member gets a new image
// object: an image automation object over no primitive (an empty file
// name, pixel format "BGRA"), with the caller's one reference; and where
// the flipbook and image elements get one over a page or image. The image
// objects install their maker as this service; without one Image answers
// null.
//
// Implemented by: the image automation objects, not built yet

#include "platform/services/ServiceSlot.h"

class C2DObjectPrimitive;

namespace orvia {
class CDispatchObject;
}

namespace orvia::automation {

class IImageObjects
{
public:
    virtual ~IImageObjects() = default;
    virtual CDispatchObject* NewImageObject() = 0;
    // A new image object over a 2D image (its file and picture), with the
    // caller's one reference; null when none can be made.
    virtual CDispatchObject* NewImageObjectOf(C2DObjectPrimitive& image)
    {
        (void)image;
        return nullptr;
    }
};

inline IImageObjects* ImageObjects()
{
    return Service<IImageObjects>();
}

} // namespace orvia::automation
