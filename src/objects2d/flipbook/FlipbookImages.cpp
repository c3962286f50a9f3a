// CFlipbookPrimitive: what its images answer for it (draw states, masks,
// placement, template fields); the flipbook itself holds no picture.

#include "objects2d/flipbook/FlipbookPrimitive.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "objects2d/2DObjectPrimitive.h"
#include "platform/egl/GLHeaders.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/primitive/TemplateData.h"

C2DObjectPrimitive* CFlipbookPrimitive::ImageNow() const
{
    return CurrentImage(GetCurrentFrame(), GetCurrentField());
}

void CFlipbookPrimitive::SetGLRenderState(int32_t stateNumber, CAnimationState* state)
{
    CGL* gl = GL(ContextTypeCurrent);
    if (!gl)
        return;
    if (stateNumber & 1) {
        gl->Enable(GL_LIGHTING, nullptr);
        gl->Enable(GL_TEXTURE_2D, nullptr);
    }
    if (stateNumber & 4) {
        const double transparency = state ? state->GetAttribute(orvia::attr::Transparency, true) : 0.0;
        const auto alpha = static_cast<float>((100.0 - transparency) * 0.01);
        const float white[4] = {1.0f, 1.0f, 1.0f, alpha};
        const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        gl->Color4f(1.0f, 1.0f, 1.0f, alpha);
        gl->Materialfv(GL_FRONT, GL_AMBIENT, white);
        gl->Materialfv(GL_FRONT, GL_DIFFUSE, white);
        gl->Materialfv(GL_FRONT, GL_SPECULAR, white);
        gl->Materialfv(GL_FRONT, GL_EMISSION, black);
        gl->Materialf(GL_FRONT, GL_SHININESS,
                      static_cast<float>(state ? state->GetAttribute(orvia::attr::Shine, true) : 0.0));
        gl->ShadeModel(GL_SMOOTH);
    }
    if (stateNumber & 2) {
        gl->Disable(GL_TEXTURE_2D, nullptr);
        gl->Disable(GL_LIGHTING, nullptr);
    }
}

bool CFlipbookPrimitive::SetupTextureState(bool begin)
{
    if (m_images.empty())
        return false;
    C2DObjectPrimitive& first = *m_images.begin()->second;
    first.SetPolygonOffset(GetPolygonOffset());
    first.SetPushBack(GetPushBack());
    return first.SetupTextureState(begin);
}

void CFlipbookPrimitive::SetAlphaTrimOn(bool value)
{
    for (auto& [key, image] : m_images) {
        image->SetAlphaTrimObject(value);
        image->SetAlphaTrimOn(value);
    }
    CPrimitive::SetAlphaTrimOn(value);
}

void CFlipbookPrimitive::SetSecondMask(bool value)
{
    for (auto& [key, image] : m_images) {
        image->SetSoftMask(value);
        image->SetSecondMask(value);
    }
    CPrimitive::SetSecondMask(value);
}

void CFlipbookPrimitive::SetMaskInverted(bool inverted)
{
    for (auto& [key, image] : m_images) {
        image->SetMaskInside(inverted);
        image->SetMaskInverted(inverted);
    }
    CPrimitive::SetMaskInverted(inverted);
}

void CFlipbookPrimitive::SetRenderLayerBits(uint8_t bits)
{
    CPrimitive::SetRenderLayerBits(bits);
    for (auto& [key, image] : m_images) {
        image->SetRenderLayerBits(bits);
        image->SetMaskGroup(bits);
    }
}

void CFlipbookPrimitive::RegisterByKey(std::map<QString, CPrimitive*>* map)
{
    if (map) {
        for (auto& [key, image] : m_images) {
            if (!image->GetObjectName().isEmpty())
                (*map)[image->GetObjectName()] = image.get();
        }
    }
    CPrimitive::RegisterByKey(map);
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
    C2DObjectPrimitive* image = IsSoftMask() ? ImageNow() : nullptr;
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
    const int32_t field = GetCurrentField();
    C2DObjectPrimitive* image = CurrentImage(GetCurrentFrame(), GetFieldMode() ? ImageField(field) : field);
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
