// The properties view's side of the "2D Font" page: the page edits the
// view's style document, and "&APPLY" takes that style to the canvas.

#include "ui/properties/StyleView.h"

#include "ui/PropertiesWindow.h"
#include "ui/properties/FontStylePage.h"
#include "ui/properties/StyleDoc.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"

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
