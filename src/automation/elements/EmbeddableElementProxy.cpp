#include "automation/elements/EmbeddableElementProxy.h"

#include "automation/AutomationMember.h"
#include "scene/node/Node.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyElementObj.h"
#include "text/window/Window2D.h"

#include <cmath>

namespace orvia::automation {

namespace {

// A pixel over the window's scale in window units, rounded to the nearest.
bool ToWindowUnits(int32_t pixels, float scale, int32_t* units)
{
    if (!(scale > 0.0f))
        return false; // a window never laid out has no units to move in
    *units = static_cast<int32_t>(std::lround(static_cast<double>(pixels) / static_cast<double>(scale)));
    return true;
}

// Moves the window's element to (x, y) output pixels, or by them when
// relative; false when it stays where it is.
bool MoveInWindow(CWindow2D& window, CMyElementObj& element, int32_t x, int32_t y, bool relative)
{
    const auto scales = window.GetViewScales();
    orvia::engine2d::Point32 target{0, 0};
    if (!ToWindowUnits(x, scales[0], &target.x) || !ToWindowUnits(y, scales[1], &target.y))
        return false;
    // The target is where the element shows (its origin plus the offset
    // already given), so a second move to the same place does nothing.
    const orvia::engine2d::Point32 offset =
        relative ? target : orvia::engine2d::Point32{target.x - element.GetX(), target.y - element.GetY()};
    if (offset.x == 0 && offset.y == 0)
        return false;
    element.Move(offset, &window.LegacyWindow().DisplayData());
    return true;
}

} // namespace

CWindow2D* CEmbeddableElementProxy::EmbeddingWindow(CNode* node)
{
    return node ? dynamic_cast<CWindow2D*>(node->GetPrimitive()) : nullptr;
}

bool CEmbeddableElementProxy::Move(int32_t x, int32_t y, int32_t frame, bool relative)
{
    // Only an element found outside any window moves as the base moves it
    // (a gone element has raised "invalid item" already).
    bool outsideWindow = false;
    const bool moved = RunMember(
        this, "CEmbeddableElementProxy::Move",
        EntryLine("CEmbeddableElementProxy::Move", this,
                  QString::asprintf(",%d,%d,%d,%d", x, y, frame, relative ? 1 : 0)),
        [&] {
            bool result = false;
            const bool reached = ReachElement([&](CPrimitive* primitive, CNode* node) {
                CWindow2D* window = EmbeddingWindow(node);
                CMyElementObj* element = window && window != primitive ? GetEmbeddedElement(*window) : nullptr;
                if (!element) {
                    outsideWindow = true;
                    return;
                }
                result = MoveInWindow(*window, *element, x, y, relative);
                if (result)
                    RedrawCanvasView(window, 1);
            });
            outsideWindow = outsideWindow || !reached;
            return result;
        });
    return outsideWindow ? CElementProxy::Move(x, y, frame, relative) : moved;
}

} // namespace orvia::automation
