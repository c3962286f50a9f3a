#pragma once

// IImageObjects: where the root object's Image member gets a new image
// object: an image automation object over no primitive (an empty file
// name, pixel format "BGRA"), with the caller's one reference. The image
// objects install their maker as this service; without one Image answers
// null.
//
// Implemented by: the image automation objects, not built yet

#include "platform/services/ServiceSlot.h"

namespace orvia {
class CDispatchObject;
}

namespace orvia::automation {

class IImageObjects
{
public:
    virtual ~IImageObjects() = default;
    virtual CDispatchObject* NewImageObject() = 0;
};

inline IImageObjects* ImageObjects()
{
    return Service<IImageObjects>();
}

} // namespace orvia::automation
