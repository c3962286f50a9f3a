#include "app/ElementCanvasHost.h"

#include "app/OrviaApp.h"
#include "platform/services/ServiceSlot.h"
#include "document/TimelineDoc.h"
#include "document/ports/MessageFrame.h"
#include "objects2d/2DObjectPrimitive.h"
#include "scene/node/Node.h"
#include "objects2d/background/Background.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/messaging/MessageNumbers.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/messaging/MessagePayload.h"
#include "scene/ports/MacroRecording.h"
#include "text/window/Window2D.h"
#include "views/MfcglView.h"

namespace orvia {

namespace {

// The apply mode of an imported background image that sizes it to fit (1
// centres it).
constexpr int32_t kImportSizeToFit = 0;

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

bool CElementCanvasHost::Windowless() const
{
    const COrviaApp* app = Service<COrviaApp>();
    return app && app->IsHeadless();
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

void CElementCanvasHost::Redraw(uint32_t flags, CPrimitive* primitive)
{
    // The view repaints what changed; flags above 1 also hand the view the
    // changed object (sent at once on this, the user-interface, thread, so
    // that the object is still there when the view looks at it).
    constexpr uint32_t kRedrawOnly = 1;
    CMfcglView* view = GetActiveMfcglView();
    if (!view || flags == 0)
        return;
    view->Invalidate();
    if (flags > kRedrawOnly)
        view->OnViewMessage(msg::UWM_OBJECT_CHANGED, flags, reinterpret_cast<intptr_t>(primitive), nullptr);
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

bool CElementCanvasHost::CanvasSize(int32_t* width, int32_t* height) const
{
    // The canvas is the raster of the view's current frame buffer.
    CMfcglView* view = GetActiveMfcglView();
    CFrameBuffer* buffer = view ? view->GetFrameBuffer() : nullptr;
    if (!buffer)
        return false;
    *width = buffer->GetWidth();
    *height = buffer->GetHeight();
    return true;
}

bool CElementCanvasHost::DragNode(CNode& node, const automation::ElementDrag& drag)
{
    CMfcglView* view = GetActiveMfcglView();
    CTimelineDoc* document = view ? view->GetDocument() : nullptr;
    if (!document)
        return false;
    // As the mouse tool drags: over the whole path, or keyed at the frame,
    // the canvas's own switch and frame given back afterwards.
    const bool wholePath = document->IsGlobalKeyframes();
    const int32_t frame = view->GetCurrentFrame();
    if (drag.wholePath)
        document->SetGlobalKeyframes(true);
    else
        view->SetCurrentFrame(drag.frame);
    view->MoveNodeByDelta(0, drag.dx, drag.dy, &node);
    if (drag.wholePath)
        document->SetGlobalKeyframes(wholePath);
    else
        view->SetCurrentFrame(frame);
    return true;
}

bool CElementCanvasHost::SetCanvasBackground(std::unique_ptr<CBackground> background)
{
    CTimelineDoc* document = ActiveDocument();
    if (!document)
        return false;
    document->ReplaceBackground(std::move(background), true);
    return true;
}

bool CElementCanvasHost::ImportBackgroundImage(const QString& file, int32_t mode)
{
    // The view's import: the selected text window's or the canvas's
    // background, centred (its placement 1) or sized to fit (0).
    constexpr int32_t kViewPlacementSizeToFit = 0;
    constexpr int32_t kViewPlacementCentred = 1;
    CMfcglView* view = GetActiveMfcglView();
    if (!view || !view->GetDocument() || file.isEmpty())
        return false;
    return view->ImportBackground(file, mode == kImportSizeToFit ? kViewPlacementSizeToFit : kViewPlacementCentred,
                                  false) == 1;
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

CSceneGraph* CElementCanvasHost::CurrentScene() const
{
    CMfcglView* view = GetActiveMfcglView();
    return view ? view->GetCurrentScene() : nullptr;
}

bool CElementCanvasHost::Replace3DObject(CNode& node, const QString& path)
{
    CMfcglView* view = GetActiveMfcglView();
    return view && view->Replace3DObject(&node, path) != 0;
}

bool CElementCanvasHost::IsPlayoutMode() const
{
    CTimelineDoc* document = ActiveDocument();
    return document && document->Frame().IsPlayoutMode();
}

CNode* CElementCanvasHost::SelectedNode() const
{
    CTimelineDoc* document = ActiveDocument();
    return document ? document->GetSelectedNode() : nullptr;
}

void CElementCanvasHost::UpdateDocumentViews(uint32_t hint, CNode* node)
{
    if (CTimelineDoc* document = ActiveDocument())
        document->UpdateAllViews(hint, node);
}

bool CElementCanvasHost::ApplyFontToSelection(const LogFontA& font, const EFFPAR& effects)
{
    CMfcglView* view = GetActiveMfcglView();
    if (!view)
        return false;
    // The message carries the records by address, as it is sent (not posted).
    view->OnViewMessage(msg::UWM_APPLY_FONT, reinterpret_cast<uintptr_t>(&font),
                        reinterpret_cast<intptr_t>(&effects), nullptr);
    return true;
}

bool CElementCanvasHost::CurrentTextStyle(LogFontA* font, EFFPAR* effects) const
{
    CTimelineDoc* document = ActiveDocument();
    if (!document || !font || !effects)
        return false;
    *font = document->GetCurrentTextFont();
    *effects = document->GetCurrentTextEffects();
    return true;
}

} // namespace orvia
