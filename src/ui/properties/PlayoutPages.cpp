#include "ui/properties/PlayoutPages.h"

#include "document/TimelineDoc.h"
#include "ui/PropertiesWindow.h"
#include "ui/properties/PlayoutPropPg.h"
#include "ui/properties/StyleView.h"

#include <QApplication>

CPlayoutPropPg* CPlayoutPages::PageOf(CTimelineDoc* document)
{
    if (!document)
        return nullptr;
    if (auto* view = dynamic_cast<CStyleView*>(document->GetStyleView())) {
        CPropertiesWindow* pages = view->Pages();
        if (CPlayoutPropPg* page = pages ? pages->PlayoutPage() : nullptr)
            return page;
    }
    CPlayoutPropPg* hidden = nullptr;
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* page = dynamic_cast<CPlayoutPropPg*>(widget);
        if (!page || page->Document() != document)
            continue;
        if (page->isVisible())
            return page;
        hidden = hidden ? hidden : page;
    }
    return hidden;
}

void CPlayoutPages::UpdateSceneButtons(CTimelineDoc* document)
{
    if (CPlayoutPropPg* page = PageOf(document))
        page->UpdateSceneButtons(document);
}

void CPlayoutPages::HighlightScene(CTimelineDoc* document, CSceneGraph* scene)
{
    if (CPlayoutPropPg* page = PageOf(document))
        page->HighlightScene(scene);
}
