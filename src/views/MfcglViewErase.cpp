// The canvas view's part of the Erase command: a text window's background
// cleared through the document's history. The image and the colour
// background object are two places of a window's background; each one that
// holds something is cleared with a background undo event of its own, so
// that undo brings back exactly what was there.

#include "views/MfcglView.h"
#include "views/MfcglViewPrivate.h"

#include "document/TimelineDoc.h"
#include "document/undo/UndoList.h"
#include "document/undo/UndoSetBkg.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/Window2D.h"

namespace {

// The node of the scene that holds the window, or null.
CNode* NodeHolding(const CSceneGraph* scene, const CWindow2D& window)
{
    for (CNode* node = scene ? scene->GetNextNode(nullptr) : nullptr; node; node = scene->GetNextNode(node)) {
        if (node->GetPrimitive() == &window)
            return node;
    }
    return nullptr;
}

} // namespace

// The window's (null: the active text window's) background image and
// colour background cleared, each with a background undo event in the
// document's history (MfcglViewErase.cpp); how many events.
int32_t CMfcglView::EraseWindowBackground(CWindow2D* window)
{
    if (!window)
        window = dynamic_cast<CWindow2D*>(GetActiveTextWindow(false));
    CNode* node = window ? NodeHolding(GetCurrentScene(), *window) : nullptr;
    if (!node || !m_state->document)
        return 0;
    const CPelmar2dCGWnd& engine = window->LegacyWindow();
    struct Place
    {
        int32_t kind;
        CPrimitive* object;
    };
    const int32_t colourKind =
        engine.BackgroundMode() == CUndoSetBkg::kKindRamp ? CUndoSetBkg::kKindRamp : CUndoSetBkg::kKindSolid;
    const Place places[] = {{CUndoSetBkg::kKindImage, engine.BackgroundImage()},
                            {colourKind, engine.BackgroundObject()}};
    int32_t events = 0;
    for (const Place& place : places) {
        if (!place.object)
            continue;
        auto* event = new CUndoSetBkg(CUndoSetBkg::kTargetWindow, node, place.kind, place.object,
                                      CUndoSetBkg::kKindNone, nullptr, {});
        event->Finish();
        m_state->document->GetUndoList().Add(event);
        ++events;
    }
    if (events > 0)
        update();
    return events;
}
