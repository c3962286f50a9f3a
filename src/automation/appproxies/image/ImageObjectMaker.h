#pragma once

// CImageObjectMaker: the image objects' maker, installed by the application
// as the automation objects' image-object service: the root object's Image,
// the elements' Image and the flip-book pages get their image objects here.

#include "automation/ports/ImageObjects.h"

namespace orvia::automation {

class CImageObjectMaker final : public IImageObjects
{
public:
    CDispatchObject* NewImageObject() override;
    CDispatchObject* NewImageObjectOf(C2DObjectPrimitive& image) override;
    CDispatchObject* NewImageObjectOfElement(CDispatchObject& element) override;
    bool FileOfImageObject(CDispatchObject& image, QString* file) override;
    bool PixelsOfImageObject(CDispatchObject& image, std::vector<uint8_t>* bgra, int32_t* width,
                             int32_t* height) override;
};

} // namespace orvia::automation
