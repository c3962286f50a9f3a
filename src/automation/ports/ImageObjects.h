#pragma once

// IImageObjects: where the root object's Image member gets a new image
// object: an image automation object over no primitive (an empty file
// name, pixel format "BGRA"), with the caller's one reference; where
// the flipbook and image elements get one over a page or image; and where
// every element gets one built on itself (its Image member). The image
// objects install their maker as this service; without one Image answers
// null.
//
// Implemented by: CImageObjectMaker (automation/appproxies/image/ImageObjectMaker.h)

#include "platform/services/ServiceSlot.h"

#include <QString>

#include <cstdint>
#include <vector>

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
    // A new image object built on an element (its picture is what the
    // element shows), holding a reference on the element; with the
    // caller's one reference; null when none can be made.
    virtual CDispatchObject* NewImageObjectOfElement(CDispatchObject& element)
    {
        (void)element;
        return nullptr;
    }
    // The picture of an image object (its own pixels, else its file) as
    // 4-byte B, G, R, A pixels, top row first; false when the object is no
    // image object or has no such picture.
    virtual bool PixelsOfImageObject(CDispatchObject& image, std::vector<uint8_t>* bgra, int32_t* width,
                                     int32_t* height)
    {
        (void)image;
        (void)bgra;
        (void)width;
        (void)height;
        return false;
    }
    // The image file an image object stands for; false when the object is
    // not an image object.
    virtual bool FileOfImageObject(CDispatchObject& image, QString* file)
    {
        (void)image;
        (void)file;
        return false;
    }
};

inline IImageObjects* ImageObjects()
{
    return Service<IImageObjects>();
}

} // namespace orvia::automation
