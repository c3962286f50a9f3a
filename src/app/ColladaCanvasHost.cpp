#include "app/ColladaCanvasHost.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "models3d/collada/ColladaImporter.h"
#include "render/MissingImageList.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "views/MfcglView.h"

namespace orvia {

namespace {

constexpr int32_t kFirstFrame = 0;
constexpr int32_t kImportDefaultEnd = -1;

} // namespace

CSceneGraph* CColladaCanvasHost::GetCurrentScene()
{
    return m_view.GetCurrentScene();
}

CNode* CColladaCanvasHost::CreateNode(std::unique_ptr<CPrimitive> primitive, const QString& name)
{
    CSceneGraph* scene = m_view.GetCurrentScene();
    if (!scene || !primitive)
        return nullptr;
    CNode* node = m_view.CreateNode(primitive.get(), name, 0.0, 0.0, 1.0, 1.0, true, kFirstFrame, kImportDefaultEnd);
    if (!node)
        return nullptr;
    primitive.release(); // the node's now
    node->AddRef();
    const bool added = scene->AddLink(node, nullptr, -1, true) >= 0;
    node->Release();
    return added ? node : nullptr;
}

void CColladaCanvasHost::RecordNodeAdded(CNode* node)
{
    if (CTimelineDoc* document = m_view.GetDocument())
        document->RecordNodeAdded(node);
}

void CColladaCanvasHost::CameraReplaced(CNode* node)
{
    CTimelineDoc* document = m_view.GetDocument();
    if (!document)
        return;
    document->UpdateAllViews(nullptr, hint::kStereoChanged, nullptr);
    document->UpdateAllViews(&m_view, hint::kContentReplaced, node);
}

bool ImportColladaScene(const QString& path)
{
    CMfcglView* view = GetActiveMfcglView();
    if (!view)
        return false;
    CMissingImageList& missing = orvia::ServiceOrDefault<CMissingImageList>();
    missing.Clear();
    CColladaCanvasHost host(*view);
    // Groups are centred on their children's boxes, measured in the view's
    // render context.
    const bool madeCurrent = !view->IsContextCurrent() && view->MakeContextCurrent();
    const CColladaImporter importer(path, &host);
    if (madeCurrent)
        view->ReleaseContext();
    if (importer.Imported() && !missing.IsEmpty())
        missing.Report(path);
    return importer.Imported();
}

} // namespace orvia
