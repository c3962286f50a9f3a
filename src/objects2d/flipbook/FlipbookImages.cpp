// CFlipbookPrimitive: what its images answer for it (masks, placement,
// template fields); the flipbook itself holds no picture.

#include "objects2d/flipbook/FlipbookPrimitive.h"

#include "objects2d/2DObjectPrimitive.h"
#include "scene/primitive/TemplateData.h"

C2DObjectPrimitive* CFlipbookPrimitive::ImageNow() const
{
    return CurrentImage(GetCurrentFrame(), GetCurrentField());
}

void CFlipbookPrimitive::SetAlphaTrimOn(bool value)
{
    for (auto& [key, image] : m_images)
        image->SetAlphaTrimOn(value);
    CPrimitive::SetAlphaTrimOn(value);
}

bool CFlipbookPrimitive::ToggleMatte()
{
    const bool mask = !IsMaskObject();
    SetMaskObject(mask);
    for (auto& [key, image] : m_images) {
        image->SetMaskObject(mask);
        image->UpdateMaskUse(true, nullptr);
    }
    return mask;
}

bool CFlipbookPrimitive::GetScreenPosition(int32_t frame, int32_t field, double x[4], double y[4], double z[4],
                                           bool contextCurrent, const double* projection, const int32_t* viewport)
{
    C2DObjectPrimitive* image = ImageByKey(FrameToImageIndex(frame));
    if (!image)
        return false;
    Adopt(*image);
    return image->GetScreenPosition(frame, field, x, y, z, contextCurrent, projection, viewport);
}

bool CFlipbookPrimitive::SetupMaskStencil(bool begin)
{
    C2DObjectPrimitive* image = m_bSoftMask ? ImageNow() : nullptr;
    if (!image && !m_images.empty())
        image = m_images.begin()->second.get();
    if (image) {
        Adopt(*image);
        return image->SetupMaskStencil(begin);
    }
    return IsMaskObject() ? false : CPrimitive::SetupMaskStencil(begin);
}

int32_t CFlipbookPrimitive::GetMaskPass() const
{
    const C2DObjectPrimitive* image = ImageNow();
    return image ? image->GetMaskPass() : CPrimitive::GetMaskPass();
}

void CFlipbookPrimitive::ResetMaskPass()
{
    if (C2DObjectPrimitive* image = ImageNow())
        image->ResetMaskPass();
    CPrimitive::ResetMaskPass();
}

void CFlipbookPrimitive::NextMaskPass()
{
    if (C2DObjectPrimitive* image = ImageNow())
        image->NextMaskPass();
    CPrimitive::NextMaskPass();
}

int32_t CFlipbookPrimitive::GetProjectedExtents(float extents[6])
{
    C2DObjectPrimitive* image = ImageNow();
    if (!image)
        return 0;
    Adopt(*image);
    return image->GetProjectedExtents(extents);
}

std::unique_ptr<CTemplateData> CFlipbookPrimitive::CreateTemplateData(const QString& key)
{
    for (auto& [index, image] : m_images) {
        if (!image->GetObjectName().isEmpty() && image->GetObjectName().compare(key, Qt::CaseInsensitive) == 0)
            return std::make_unique<CTemplateData>(GetOwnerNode(), image.get(), nullptr, -1);
    }
    return CPrimitive::CreateTemplateData(key);
}
