// The canvas view's side of records dragged from the asset browser: the
// image object a record over the canvas would replace.

#include "views/MfcglView.h"
#include "views/MfcglViewPrivate.h"

#include "document/TimelineDoc.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"

// The 2D image object of the canvas under a point of the view, as a
// browser record dragged there would replace it: none without a current
// scene and a selected node (MfcglViewBrowserDrops.cpp).
CNode* CMfcglView::BrowserDropImageAt(const QPoint& viewPoint)
{
    CTimelineDoc* document = GetDocument();
    CSceneGraph* scene = GetCurrentScene();
    if (!document || !scene || !document->GetSelectedNode(scene))
        return nullptr;
    setFocus(Qt::OtherFocusReason);
    MakeCurrent();
    const QPoint at = m_state->ViewToCanvas(QPointF(viewPoint)).toPoint();
    const int32_t hit = PickObjectAt(at.x(), at.y(), 0);
    CNode* node = hit > kSceneNodeId ? scene->GetNodeById(hit) : nullptr;
    if (!node || !node->GetPrimitive() || node->GetPrimitive()->GetTypeId() != orvia::ptype::Image2D)
        return nullptr;
    return node;
}
