// The canvas view's side of records dragged from the asset browser: the
// image object a record over the canvas would replace.

#include "views/MfcglView.h"
#include "views/MfcglViewPrivate.h"

#include "document/TimelineDoc.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"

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
