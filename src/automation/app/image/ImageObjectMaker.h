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
};

} // namespace orvia::automation
