#include "automation/elements/EmbeddableImageElementProxy.h"

#include "automation/AutomationMember.h"
#include "automation/ports/ElementCanvas.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyElementObj.h"
#include "text/window/Window2D.h"

#include <cmath>

namespace orvia::automation {

namespace {

// A window unit times the window's scale, rounded up to the next pixel.
int32_t ToPixels(int32_t units, float scale)
{
    return static_cast<int32_t>(std::ceil(static_cast<double>(units) * static_cast<double>(scale)));
}

} // namespace

#define ORVIA_IMAGE_MEMBER(name) \
    "CEmbeddableImageElementProxy::" name, EntryLine("CEmbeddableImageElementProxy::" name, this)

CMyElementObj* CEmbeddableImageElementProxy::GetEmbeddedElement(CWindow2D& window) const
{
    // Called with the element reached: its primitive may be read.
    return window.FindEmbeddingElement(Target().Primitive());
}

CDispatchObject* CEmbeddableImageElementProxy::Rect()
{
    bool ownNode = false;
    CDispatchObject* rect = RunMember(this, ORVIA_IMAGE_MEMBER("Rect"), [this, &ownNode]() -> CDispatchObject* {
        CDispatchObject* result = nullptr;
        ReachElement([&](CPrimitive* primitive, CNode* node) {
            if (!primitive)
                return;
            CWindow2D* window = EmbeddingWindow(node);
            if (!window || window == primitive) {
                ownNode = true;
                return;
            }
            const CMyElementObj* element = window->FindEmbeddingElement(primitive);
            if (!element)
                return;
            const auto r = element->GetRect(&window->LegacyWindow().DisplayData());
            const auto scales = window->GetViewScales();
            const auto& origin = window->GetCanvasRect();
            const int32_t pixels[4] = {origin.left + ToPixels(r.left, scales[0]), origin.top + ToPixels(r.top, scales[1]),
                                       origin.left + ToPixels(r.right, scales[0]),
                                       origin.top + ToPixels(r.bottom, scales[1])};
            result = ClipToRect(pixels);
        });
        return result;
    });
    // A picture on a node of its own measures as any element does.
    return ownNode ? CElementProxy::Rect() : rect;
}

Variant CEmbeddableImageElementProxy::GetName()
{
    return RunMember(this, ORVIA_IMAGE_MEMBER("GetName"), [this] {
        QString name;
        ReachElement([&](CPrimitive* primitive, CNode*) {
            if (CNode* own = primitive ? primitive->GetOwnerNode() : nullptr)
                name = own->GetNodeName();
        });
        return Variant::FromString(name);
    });
}

void CEmbeddableImageElementProxy::SetName(const Variant& name)
{
    RunMember(this, ORVIA_IMAGE_MEMBER("SetName"), [&] {
        const QString text = name.String();
        ReachElement([&](CPrimitive* primitive, CNode*) {
            if (CNode* own = primitive ? primitive->GetOwnerNode() : nullptr)
                own->SetName(text);
        });
    });
}

void CEmbeddableImageElementProxy::Update()
{
    RunMember(this, ORVIA_IMAGE_MEMBER("Update"), [this] {
        ReachElement([&](CPrimitive* primitive, CNode* node) {
            CWindow2D* window = EmbeddingWindow(node);
            if (window && window != primitive)
                window->UpdateEmbeddedElements(window->FindEmbeddingElement(primitive));
        });
        if (IElementCanvas* canvas = Canvas(); canvas && canvas->HasActiveView())
            canvas->DrawNow();
    });
}

} // namespace orvia::automation
