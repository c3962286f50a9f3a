// The properties view's side of the "2D Font" page: the page edits the
// view's style document, and "&APPLY" takes that style to the canvas. A
// selected 3D template or text window brings its own style into the
// document (LoadStyleFromPrimitive).

#include "ui/properties/StyleView.h"

#include "ui/PropertiesWindow.h"
#include "ui/properties/FontStylePage.h"
#include "ui/properties/StyleDoc.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "templates3d/template/Template3D.h"
#include "text/window/Window2D.h"

namespace {

constexpr uint32_t kStyleFontChangeCode = 9;
constexpr uint32_t kStyleFontWhole = 0;

} // namespace

void CStyleView::ConnectFontStylePage()
{
    CFontStylePage* page = m_pages->FontStylePage();
    if (!page)
        return;
    page->SetStyleDocument(&m_document);
    page->SetOnApply([this] { ApplyFontStyleToCanvas(); });
}

void CStyleView::ApplyFontStyleToCanvas()
{
    CTimelineDoc* canvas = CanvasDoc();
    if (!canvas)
        return;
    LOGFONTA font = m_document.CurrentFont();
    canvas->RestoreTextStyle(font, m_document.CurrentEffects(), canvas->GetCurrentTextStyleNumber());
    canvas->UpdateAllViews(this, orvia::hint::Pack(kStyleFontChangeCode, kStyleFontWhole), &font);
    canvas->UpdateFontTools(false);
}

bool CStyleView::LoadStyleFromPrimitive(CPrimitive* primitive)
{
    bool loaded = false;
    if (auto* target = primitive && primitive->GetTypeId() == orvia::ptype::Template3D
                           ? dynamic_cast<C3DTemplate*>(primitive)
                           : nullptr) {
        m_document.CurrentEffects() = target->GetEffectRecord();
        loaded = true;
    } else if (auto* window = primitive && primitive->GetTypeId() != orvia::ptype::Character3D &&
                                      primitive->GetRenderPassMask() == orvia::ptype::kMaskTextWindow
                                  ? dynamic_cast<CWindow2D*>(primitive)
                                  : nullptr) {
        m_document.CurrentFont() = window->GetFontData();
        m_document.CurrentEffects() = window->GetEffectData();
        loaded = true;
    }
    PushStyleToPages();
    return loaded;
}

void CStyleView::PushStyleToPages()
{
    if (CFontStylePage* page = m_pages->FontStylePage()) {
        page->SetStyleDocument(&m_document);
        page->Refresh(true);
    }
    m_styleSyncPending = false;
}
