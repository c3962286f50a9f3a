#include "automation/app/image/ImageObjectMaker.h"

#include "automation/app/image/ImageProxy.h"

namespace orvia::automation {

CDispatchObject* CImageObjectMaker::NewImageObject()
{
    return new CImageProxy();
}

CDispatchObject* CImageObjectMaker::NewImageObjectOf(C2DObjectPrimitive& image)
{
    return new CImageProxy(&image);
}

CDispatchObject* CImageObjectMaker::NewImageObjectOfElement(CDispatchObject& element)
{
    return new CImageProxy(&element);
}

bool CImageObjectMaker::FileOfImageObject(CDispatchObject& image, QString* file)
{
    auto* proxy = dynamic_cast<CImageProxy*>(&image);
    if (!proxy)
        return false;
    if (file)
        *file = proxy->FileName();
    return true;
}

} // namespace orvia::automation
