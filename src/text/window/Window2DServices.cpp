// CWindow2D: the primitive services a text window answers in its own way
// (disable, render layers, fields, screen rectangle, templates), and the
// queries and background passes that the drawing of its template fields uses.

#include "text/window/Window2D.h"
#include "text/window/Window2DPrivate.h"

#include "gl/GLSelect.h"
#include "platform/dispatch/HResult.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/SceneOutput.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRowBased.h"

#include <algorithm>
#include <climits>

namespace {
// The element kind of template-update targets (the "show in Alt+T" kind).
constexpr int32_t kUpdateTargetKind = 4;

bool Intersects(const orvia::engine2d::Rect32& a, const orvia::engine2d::Rect32& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

// Hides the scroll bars and releases the text blocks; an editing system
// also clears the enabled mark.
void CWindow2D::Disable()
{
    HideScrollBars();
    ReleaseTextBlocks(GL(kGLSelectCurrent));
    if (CSceneGraph::IsEditingSystemMode())
        m_state->playEnabled = false;
}

// The base stores the mode; mode 1 keeps the node's scale out of the text.
void CWindow2D::SetScalingMode(int32_t mode)
{
    CPrimitive::SetScalingMode(mode);
    m_state->applyNodeScale = mode != 1;
}

// Layers 1 to 8: depth test off and the layer's bit set; others: nothing.
CPrimitive* CWindow2D::AddToLayer(int32_t layer)
{
    if (layer < 1 || layer > 8)
        return this;
    // Drawn on a layer, the window is not depth tested.
    SetDepthTest(false);
    return CPrimitive::AddToLayer(layer);
}

bool CWindow2D::RendersFields() const
{
    return m_state->kind != kTypeOn && m_state->kind != kSpline;
}

// False while drawn under the scene camera; else the window rectangle.
bool CWindow2D::GetScreenRect(double* left, double* right, double* bottom, double* top, const int32_t*,
                              const double*, const double*)
{
    if (m_state->useSceneCamera)
        return false;
    if (left)
        *left = static_cast<float>(m_state->windowRect.left);
    if (right)
        *right = static_cast<float>(m_state->windowRect.right);
    if (top)
        *top = static_cast<float>(m_state->windowRect.top);
    if (bottom)
        *bottom = static_cast<float>(m_state->windowRect.bottom);
    return true;
}

// Left, right, bottom, top of the window rectangle in view pixels
// (GetWindowRect(out)), 0, 0; the negative result marks window pixels
// that the caller unprojects.
int32_t CWindow2D::GetProjectedExtents(float extents[6])
{
    Rect32 rect;
    GetWindowRect(&rect);
    extents[0] = static_cast<float>(rect.left);
    extents[1] = static_cast<float>(rect.right);
    extents[2] = static_cast<float>(rect.bottom);
    extents[3] = static_cast<float>(rect.top);
    extents[4] = 0.0f;
    extents[5] = 0.0f;
    // Negative: the extents are window pixels that the caller unprojects.
    return INT32_MIN;
}

// The template after `previous` (the first for null); an empty name reads
// "Template %d" with its number.
CLegacyRowBased* CWindow2D::GetNextTemplate(const CLegacyRowBased* previous, int32_t* number, int32_t,
                                            QString* name) const
{
    CLegacyRowBased* next = m_state->engineWindow.DisplayData().GetNextLegacyPtr(previous);
    if (!next)
        return nullptr;
    if (number)
        *number = next->Number();
    if (name) {
        *name = next->Name();
        if (name->isEmpty())
            *name = QStringLiteral("Template %1").arg(next->Number());
    }
    return next;
}

// The template `element` points at, or null when it is none of the window's.
CLegacyRowBased* CWindow2D::Data::FindOwnTemplate(const void* element) const
{
    if (!element || element == &owner)
        return nullptr;
    for (CLegacyRowBased* t = owner.GetNextTemplate(nullptr, nullptr, 0, nullptr); t;
         t = owner.GetNextTemplate(t, nullptr, 0, nullptr)) {
        if (t == element)
            return t;
    }
    return nullptr;
}

// The element interface over the templates: for the update-target kind
// (4) the window's elements are its templates in GetNextTemplate's order,
// each named as GetNextTemplate names it and read as its current text.
// Other kinds, the window itself and pointers that are not one of its
// templates keep the base answers.
void* CWindow2D::GetNextElement(void* after, int32_t kind)
{
    if (kind != kUpdateTargetKind)
        return CPrimitive::GetNextElement(after, kind);
    // An unknown handle ends the walk rather than being read as a template.
    if (after && !m_state->FindOwnTemplate(after))
        return nullptr;
    return GetNextTemplate(static_cast<const CLegacyRowBased*>(after), nullptr, kind, nullptr);
}

bool CWindow2D::GetElementName(void* element, int32_t kind, QString* name)
{
    const CLegacyRowBased* own = m_state->FindOwnTemplate(element);
    if (!own || !name)
        return CPrimitive::GetElementName(element, kind, name);
    *name = own->Name();
    if (name->isEmpty())
        *name = QStringLiteral("Template %1").arg(own->Number());
    return true;
}

QString CWindow2D::GetElementTextW(void* element)
{
    const CLegacyRowBased* own = m_state->FindOwnTemplate(element);
    return own ? own->GetUnicodeText(true, 13) : CPrimitive::GetElementTextW(element);
}

// The rows of the display data.
int32_t CWindow2D::GetRowCount() const
{
    return static_cast<uint16_t>(m_state->engineWindow.DisplayData().RowOrder().size());
}

// Field n >= 1 as (x0, x1, y0, y1); false when there is no such field.
bool CWindow2D::GetTemplateFieldRectF(int32_t number, float out[4]) const
{
    if (number < 1)
        return false;
    const CMyDisplayData& data = m_state->engineWindow.DisplayData();
    const CLegacy2DElement* element = data.ElementList().Get2DElementForTemplate(number);
    if (!element)
        return false;
    const Point32 origin = element->GetX0Y0(&data);
    const float x0 = static_cast<float>(origin.x);
    const float y0 = static_cast<float>(origin.y);
    out[0] = x0;
    out[1] = x0 + static_cast<float>(element->Width());
    out[2] = y0;
    out[3] = y0 + static_cast<float>(element->Height());
    return true;
}

// The visible template elements (meeting the clip when given), sorted by
// drawing order, equal orders in list order.
void CWindow2D::CollectRowBasedElements(std::vector<CLegacy2DElement*>* out, const Rect32* clip) const
{
    const CMyDisplayData& data = m_state->engineWindow.DisplayData();
    for (const auto& element : data.ElementList().Elements()) {
        if (element->Kind() != orvia::engine2d::kElementRowBased || element->IsDeleted())
            continue;
        auto* rowBased = static_cast<CLegacy2DElement*>(element.get());
        if (clip) {
            const Rect32 size = rowBased->GetRect(&data);
            const int32_t x = rowBased->GetX(&data);
            const int32_t y = rowBased->GetY(&data);
            const Rect32 placed{x, y, x + (size.right - size.left), y + (size.bottom - size.top)};
            if (!Intersects(placed, *clip))
                continue;
        }
        // Sorted by drawing order; an equal value goes after the ones there.
        const int32_t order = rowBased->RowBased() ? rowBased->RowBased()->Priority() : 0;
        auto at = std::upper_bound(out->begin(), out->end(), order, [](int32_t value, const CLegacy2DElement* e) {
            return value < (e->RowBased() ? e->RowBased()->Priority() : 0);
        });
        out->insert(at, rowBased);
    }
}

bool CWindow2D::UsesTextBlocks() const
{
    orvia::ISceneOutput* frameBuffer = GetFrameBuffer();
    if (!frameBuffer)
        return false;
    if (m_state->kind != kCrawl && m_state->kind != kRoll && m_state->kind != kTypeOn)
        return m_state->kind == kSpline;
    const bool inPbuffer = GL(kGLSelectCurrent) == GL(kGLSelectPbuffer);
    if (m_state->UsesTextManager(inPbuffer))
        return false;
    if (frameBuffer->IsBoardOutput()) {
        const CSceneGraph* scene = GetSceneGraph();
        if (scene && scene->GetElementsStateBit0())
            return frameBuffer->IsPlayRequested();
        return true;
    }
    return frameBuffer->IsPlaying() && !frameBuffer->IsRenderBusy();
}

// The background pass of field n (0: the window): E_INVALIDARG for -1,
// E_POINTER for a field without content, E_FAIL when the pass is not the
// output's.
int32_t CWindow2D::DrawTemplateBackground(int32_t number, bool pass, CGL* gl)
{
    if (number == -1)
        return orvia::E_INVALIDARG;
    const orvia::ISceneOutput* frameBuffer = GetFrameBuffer();
    const CSceneGraph* scene = GetSceneGraph();
    const bool renderFlag = frameBuffer && scene ? frameBuffer->GetSceneRenderFlag(*scene) : true;
    if (number != 0 && !m_state->RegionHasContent(number))
        return orvia::E_POINTER;
    if (pass != renderFlag)
        return orvia::E_FAIL;
    // The background object paints after the glyphs drawn so far: close the
    // batch and forget the bound glyph texture first.
    EndGlyphBatch(gl);
    m_state->boundGlyphTexture = 0;
    if (number == 0)
        DrawWindowBackground(nullptr, 0, 0);
    else
        DrawRowBasedBackground(GetTemplateElement(number));
    return orvia::S_OK;
}
