// The canvas view's drops: a picture file dropped with Alt held is kept
// and the stretch-or-centre popup asks how it becomes the background; its
// answer imports it. A model file dropped on a selected 3D model object
// replaces its model.

#include "views/MfcglView.h"
#include "views/MfcglViewPrivate.h"

#include "document/TimelineDoc.h"
#include "models3d/primitive/3DObjectPrimitive.h"
#include "models3d/primitive/ModelFileAccess.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include "platform/services/ServiceSlot.h"
#include "views/ports/DroppedPicturePlacement.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPointer>
#include <QUrl>


namespace {

constexpr int32_t kDropStretchToFit = 0;

// The one local file a drag carries, or empty.
QString DroppedLocalFile(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return QString();
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return QString();
    const QString path = urls.front().toLocalFile();
    return QFileInfo(path).isFile() ? path : QString();
}

bool IsDroppedModelFile(const QString& path)
{
    for (const char* extension : {".obj", ".3ds", ".prj", ".3do"}) {
        if (orvia::HasModelExtension(path, extension))
            return true;
    }
    return false;
}

} // namespace

void CMfcglView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DroppedLocalFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void CMfcglView::dropEvent(QDropEvent* event)
{
    const QString path = DroppedLocalFile(event->mimeData());
    // A model file dropped while a 3D model object is selected replaces
    // that object's model.
    CSceneGraph* scene = GetCurrentScene();
    CNode* selected = m_state->document && scene ? m_state->document->GetSelectedNode(scene) : nullptr;
    if (!path.isEmpty() && selected && dynamic_cast<C3DObjectPrimitive*>(selected->GetPrimitive()) &&
        IsDroppedModelFile(path)) {
        event->acceptProposedAction();
        Replace3DObject(selected, path);
        return;
    }
    if (path.isEmpty() || !(event->modifiers() & Qt::AltModifier)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    m_state->droppedGraphic = path;
    orvia::views::IStretchCenterDialog* popup = orvia::Service<orvia::views::IStretchCenterDialog>();
    if (!popup) {
        OnStretchCenterChosen(kDropStretchToFit, false);
        return;
    }
    QPointer<CMfcglView> view(this);
    popup->Open(this, 0, [view](int32_t placement, intptr_t value) {
        if (view)
            view->OnStretchCenterChosen(placement, value != 0);
    });
}

int CMfcglView::OnStretchCenterChosen(int32_t placement, bool asSequence)
{
    const QString path = m_state->droppedGraphic;
    m_state->droppedGraphic.clear();
    if (!path.isEmpty())
        ImportBackground(path, placement, asSequence);
    return 0;
}
