#include "automation/appproxies/image/ImageObjectMaker.h"

#include "automation/appproxies/image/ImageProxy.h"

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

bool CImageObjectMaker::PixelsOfImageObject(CDispatchObject& image, std::vector<uint8_t>* bgra, int32_t* width,
                                            int32_t* height)
{
    auto* proxy = dynamic_cast<CImageProxy*>(&image);
    return proxy && proxy->PicturePixels(bgra, width, height);
}

} // namespace orvia::automation
