#include "app/ElementCanvasHost.h"

#include "document/TimelineDoc.h"
#include "objects2d/2DObjectPrimitive.h"
#include "scene/node/Node.h"
#include "objects2d/background/Background.h"
#include "text/window/Window2D.h"
#include "views/MfcglView.h"

namespace orvia {

namespace {

CTimelineDoc* ActiveDocument()
{
    CMfcglView* view = GetActiveMfcglView();
    return view ? view->GetDocument() : nullptr;
}

} // namespace

bool CElementCanvasHost::HasActiveView() const
{
    return GetActiveMfcglView() != nullptr;
}

bool CElementCanvasHost::MakeCurrent()
{
    CMfcglView* view = GetActiveMfcglView();
    return view && view->MakeCurrent();
}

void CElementCanvasHost::ReleaseContext()
{
    if (CMfcglView* view = GetActiveMfcglView())
        view->ReleaseContext(false);
}

void CElementCanvasHost::DrawNow()
{
    if (CMfcglView* view = GetActiveMfcglView())
        view->DrawNow();
}

void CElementCanvasHost::Redraw(uint32_t flags, CPrimitive*)
{
    // The view repaints what changed; its refresh message and an invalidation
    // both come to a repaint here.
    CMfcglView* view = GetActiveMfcglView();
    if (view && flags != 0)
        view->Invalidate();
}

bool CElementCanvasHost::ClientRect(int32_t rect[4]) const
{
    CMfcglView* view = GetActiveMfcglView();
    if (!view)
        return false;
    const engine2d::Rect32 client = view->GetClientRect();
    rect[0] = client.left;
    rect[1] = client.top;
    rect[2] = client.right;
    rect[3] = client.bottom;
    return true;
}

bool CElementCanvasHost::CanvasSize(int32_t*, int32_t*) const
{
    return false;
}

bool CElementCanvasHost::DragNode(CNode&, const automation::ElementDrag&)
{
    return false;
}

bool CElementCanvasHost::SetCanvasBackground(std::unique_ptr<CBackground> background)
{
    CTimelineDoc* document = ActiveDocument();
    if (!document)
        return false;
    document->ReplaceBackground(std::move(background), true);
    return true;
}

bool CElementCanvasHost::ImportBackgroundImage(const QString&, int32_t)
{
    return false;
}

CPrimitive* CElementCanvasHost::CurrentBackgroundImage() const
{
    CTimelineDoc* document = ActiveDocument();
    return document ? document->GetBackgroundImage() : nullptr;
}

bool CElementCanvasHost::ApplyCurrentFont(const LogFontA& font, const EFFPAR& effects)
{
    // The document's current font becomes the style, its number kept, and
    // the font bar shows it.
    CTimelineDoc* document = ActiveDocument();
    if (!document)
        return false;
    document->RestoreTextStyle(font, effects, document->GetCurrentTextStyleNumber());
    document->UpdateFontTools(false);
    return true;
}

CWindow2D* CElementCanvasHost::ActiveTextWindow() const
{
    CMfcglView* view = GetActiveMfcglView();
    return view ? dynamic_cast<CWindow2D*>(view->GetActiveTextWindow(false)) : nullptr;
}

void CElementCanvasHost::ActivateTextWindow(CWindow2D* window)
{
    CMfcglView* view = GetActiveMfcglView();
    if (view && window)
        view->ActivateTextWindow(*window);
}

bool CElementCanvasHost::SelectNode(CNode& node)
{
    CTimelineDoc* document = ActiveDocument();
    if (!document || node.GetScene() != document->GetCurrentScene())
        return false;
    document->SelectNode(&node, true, false, false);
    return document->GetSelectedNode() == &node;
}

} // namespace orvia
