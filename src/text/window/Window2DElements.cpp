// CWindow2D: what the canvas view's element commands and automation ask of
// one element of the text flow: its matte (mask) state, the primitive type
// it stands for, the texture rectangle of a picture in it, and the
// automation object of the element at the caret.
//
// A character's matte is the engine's mask flag of the character; a picture,
// flipbook or movie's is its embedded primitive's mask-object flag.

#include "text/window/Window2D.h"
#include "text/window/Window2DPrivate.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/GLHeaders.h"
#include "platform/services/ServiceSlot.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementObj.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/ports/2DTextImage.h"
#include "text/ports/ElementProxyMaker.h"

namespace e2d = orvia::engine2d;

namespace {

// The type id a template field's element answers with.
constexpr int32_t kFieldElementType = 30;

} // namespace

// Matte (mask) state: a character's mask flag, or the mask-object flag
// of the primitive of a picture, flipbook or movie. Other elements, null
// and a missing primitive: false (a toggle changes nothing).
bool CWindow2D::IsElementMatte(CMyElementObj* element) const
{
    if (!element)
        return false;
    if (element->Kind() == e2d::kElementCharacter)
        return static_cast<const CMyCharObj*>(element)->IsMask(&m_state->engineWindow.DisplayData());
    const CPrimitive* primitive = element->IsImage() ? GetEmbeddedPrimitive(element) : nullptr;
    return primitive && primitive->IsMaskObject();
}

bool CWindow2D::CanElementMatte(CMyElementObj* element) const
{
    if (!element)
        return false;
    if (element->Kind() == e2d::kElementCharacter)
        return static_cast<const CMyCharObj*>(element)->CanMask(&m_state->engineWindow.DisplayData());
    return element->IsImage() && GetEmbeddedPrimitive(element);
}

bool CWindow2D::ToggleElementMatte(CMyElementObj* element)
{
    if (!element)
        return false;
    if (element->Kind() == e2d::kElementCharacter) {
        auto* character = static_cast<CMyCharObj*>(element);
        CMyDisplayData* data = &m_state->engineWindow.DisplayData();
        character->Mask(!character->IsMask(data), data);
        return true;
    }
    CPrimitive* primitive = element->IsImage() ? GetEmbeddedPrimitive(element) : nullptr;
    if (!primitive)
        return false;
    primitive->SetMaskObject(!primitive->IsMaskObject());
    return true;
}

// The primitive type an element stands for: its embedded primitive's
// (4 image, 19 flipbook, 27 movie), 30 for a template field, the
// window's own (11, 16 clock or timer, 22 spline) otherwise and for null.
int32_t CWindow2D::GetElementType(const CMyElementObj* element) const
{
    if (!element)
        return GetTypeId();
    if (element->IsImage()) {
        const CPrimitive* primitive = GetEmbeddedPrimitive(element);
        return primitive ? primitive->GetTypeId() : GetTypeId();
    }
    if (element->Kind() == e2d::kElementRowBased)
        return kFieldElementType;
    return GetTypeId();
}

int32_t CWindow2D::GetCurrentElementType()
{
    return GetElementType(m_state->engineWindow.DLObject().CurrentElement());
}

// For the text vertex buffers: the element's rectangle (left, top,
// right, bottom) in rc[0..3], the width scaled by a picture's pixel
// aspect; for a picture or movie with a texture GL knows, that texture
// bound (texturing on) and handed back, and texture coordinates one
// texel inside the picture's part of it in rc[4..7] (left, top, right,
// bottom). False only when a pointer is missing.
bool CWindow2D::GetEmbeddedTextureRect(CMyElementObj* element, CMyDisplayData* data, float rc[8], uint32_t* texture)
{
    if (!element || !data || !rc || !texture)
        return false;
    const e2d::Rect32 rect = element->GetRect(data);
    rc[0] = static_cast<float>(rect.left);
    rc[1] = static_cast<float>(rect.top);
    rc[2] = static_cast<float>(rect.right);
    rc[3] = static_cast<float>(rect.bottom);
    // Pictures and movies draw a texture of their own; flipbooks do not.
    CPrimitive* primitive = GetEmbeddedPrimitive(element);
    const int32_t type = primitive ? primitive->GetTypeId() : -1;
    auto* picture = (type == orvia::ptype::Image2D || type == orvia::ptype::Media)
        ? dynamic_cast<C2DTextImage*>(primitive)
        : nullptr;
    double aspect = 1.0;
    double usedWidth = 1.0;
    double usedHeight = 1.0;
    if (!picture || !picture->GetTextureLayout(&aspect, &usedWidth, &usedHeight))
        return true;
    rc[2] = rc[0] + (rc[2] - rc[0]) * static_cast<float>(aspect);
    uint32_t name = 0;
    CGL* gl = GL(ContextTypeCurrent);
    if (!gl || !primitive->GetTextureId(&name) || name == 0 || !gl->IsTexture(name))
        return true;
    gl->Enable(GL_TEXTURE_2D, nullptr);
    gl->BindTexture(GL_TEXTURE_2D, name);
    *texture = name;
    int width = 0;
    int height = 0;
    gl->GetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    gl->GetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    if (width <= 0 || height <= 0)
        return true;
    // One texel inside the picture's part of the texture.
    const float texelX = 1.0f / static_cast<float>(width);
    const float texelY = 1.0f / static_cast<float>(height);
    rc[4] = texelX;
    rc[5] = static_cast<float>(usedHeight) - texelY;
    rc[6] = static_cast<float>(usedWidth) - texelX;
    rc[7] = texelY;
    return true;
}

// Every element refreshed (UpdateTemplateElements(-1)), then GL flushed.
bool CWindow2D::Data::RefreshElements(int32_t, int32_t)
{
    owner.UpdateTemplateElements(-1);
    if (CGL* gl = GL(ContextTypeCurrent))
        gl->Flush();
    return true;
}

// The automation object of what the caret is on (a clock or timer's
// own, a template field's, an embedded object's, or an empty element
// proxy), made by the automation subsystem (orvia::IElementProxyMaker);
// null without it. The caller takes over its reference.
orvia::IAutomationProxy* CWindow2D::GetCurrentElementDispatch()
{
    orvia::IElementProxyMaker* maker = orvia::Service<orvia::IElementProxyMaker>();
    if (!maker)
        return nullptr;
    if (IsClockWindow() || IsTimerWindow())
        return maker->MakeClockTimerProxy(*this);
    CMyElementObj* element = m_state->engineWindow.DLObject().CurrentElement();
    if (element && element->Kind() == e2d::kElementRowBased) {
        if (CLegacyRowBased* field = static_cast<CLegacy2DElement*>(element)->RowBased())
            return maker->MakeFieldProxy(*this, *field);
    } else if (CPrimitive* embedded = GetEmbeddedPrimitive(element)) {
        return maker->MakeEmbeddedProxy(*this, *embedded);
    }
    return maker->MakeEmptyElementProxy(*this);
}
