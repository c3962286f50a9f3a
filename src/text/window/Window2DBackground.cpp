// CWindow2D: the backgrounds behind the text: the window's own (a solid or
// ramp object, or an image over the client area) and the backgrounds of its
// template fields, drawn directly or, for the blocks of crawls, rolls and
// type-ons, compiled into the block's display list.
//
// A background is drawn between glyph batches: the open batch is closed and
// the bound glyph texture forgotten first, so that the next glyph binds its
// texture again. Image backgrounds may leave the rectangle texture target
// enabled; it is switched back to 2D textures afterwards.

#include "text/window/Window2D.h"
#include "text/window/Window2DPrivate.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/GLHeaders.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementObj.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/ports/2DTextImage.h"
#include "text/window/2DTextBackground.h"
#include "text/window/TextBlock.h"

namespace {

constexpr uint32_t kTextureRectangle = 0x84F5; // GL_TEXTURE_RECTANGLE_ARB

// The solid or ramp background of an object the engine holds, or null.
C2DTextBackground* SolidOrRamp(CPrimitive* object)
{
    return object ? dynamic_cast<C2DTextBackground*>(object) : nullptr;
}

C2DTextImage* ImageOf(CPrimitive* object)
{
    return object ? dynamic_cast<C2DTextImage*>(object) : nullptr;
}

void BackToTexture2D(CGL& gl)
{
    gl.Disable(kTextureRectangle, nullptr);
    gl.Enable(GL_TEXTURE_2D, nullptr);
}

} // namespace

// The window's own background (solid, ramp or image of the engine
// window), drawn over its client area at the scroll offset (x0, y0), faded
// by the state; only for a window created in a view.
void CWindow2D::DrawWindowBackground(CAnimationState* state, int32_t x0, int32_t y0)
{
    // Only a window created in a view has a client area to fill.
    if (!m_state->parentView)
        return;
    const int32_t mode = m_state->engineWindow.BackgroundMode();
    if (mode == 2 || mode == 3) {
        if (SolidOrRamp(m_state->engineWindow.BackgroundObject()))
            m_state->DrawBackgroundObject(state, x0, y0);
        return;
    }
    C2DTextImage* image = mode == 4 ? ImageOf(m_state->engineWindow.BackgroundImage()) : nullptr;
    CGL* gl = GL(ContextTypeCurrent);
    if (!image || !gl)
        return;
    const Rect32& client = m_state->engineWindow.DisplayRect();
    EndGlyphBatch(gl);
    m_state->boundGlyphTexture = 0;
    image->DrawInRect(this, state, x0, y0, x0 + client.Width(), y0 + client.Height(), client.Width(),
                      client.Height());
    BackToTexture2D(*gl);
}

// The solid or ramp background object over the client area, lighting off.
void CWindow2D::Data::DrawBackgroundObject(CAnimationState* state, int32_t x0, int32_t y0)
{
    C2DTextBackground* background = SolidOrRamp(engineWindow.BackgroundObject());
    CGL* gl = GL(ContextTypeCurrent);
    if (!background || !gl)
        return;
    const Rect32& client = engineWindow.DisplayRect();
    owner.EndGlyphBatch(gl);
    boundGlyphTexture = 0;
    gl->PushAttrib(GL_ENABLE_BIT);
    gl->Disable(GL_LIGHTING, nullptr);
    background->Render(state, static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(client.Width()),
                       static_cast<float>(client.Height()), C2DTextBackground::kTargetTextWindow);
    gl->PopAttrib();
}

bool CWindow2D::DrawRowBasedBackground(CLegacy2DElement* element)
{
    CLegacyRowBased* rb = element ? element->RowBased() : nullptr;
    CGL* gl = GL(ContextTypeCurrent);
    if (!rb || !gl)
        return false;
    const int32_t kind = rb->BackgroundKind();
    C2DTextImage* image = kind == 4 ? ImageOf(rb->BackgroundImage()) : nullptr;
    C2DTextBackground* solid = (kind == 2 || kind == 3) ? SolidOrRamp(rb->BackgroundObject()) : nullptr;
    if (!image && !solid)
        return false;
    const Point32 origin = element->GetX0Y0(&m_state->engineWindow.DisplayData());
    const int32_t width = element->Width();
    const int32_t height = element->Height();
    EndGlyphBatch(gl);
    m_state->boundGlyphTexture = 0;
    if (image)
        image->DrawInRect(this, nullptr, origin.x, origin.y, origin.x + width, origin.y + height, width, height);
    else
        solid->RenderRect(origin.x, origin.y, origin.x + width, origin.y + height);
    BackToTexture2D(*gl);
    return true;
}

bool CWindow2D::DrawBlockBackground(CTextBlock* block, bool compile, CGL* gl)
{
    if (!block || block->m_elements.empty())
        return false;
    CMyElementObj* first = block->m_elements.front();
    auto* element = dynamic_cast<CLegacy2DElement*>(first);
    CLegacyRowBased* rb = element ? element->RowBased() : nullptr;
    if (!rb)
        return false;
    CGL& g = gl ? *gl : *GL(ContextTypeCurrent);
    // A solid or ramp background is cheap: it is drawn every time.
    if (rb->BackgroundKind() != 4 || !ImageOf(rb->BackgroundImage()))
        return DrawRowBasedBackground(element);
    if (block->m_nDisplayList != 0) {
        g.CallList(block->m_nDisplayList);
        return true;
    }
    uint32_t list = 0;
    if (compile) {
        EndGlyphBatch(&g);
        list = g.GenLists(1);
        g.NewList(list, GL_COMPILE);
    }
    DrawRowBasedBackground(element);
    if (compile) {
        g.EndList();
        block->m_nDisplayList = list;
    }
    return true;
}
