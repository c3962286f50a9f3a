#include "views/CanvasDocumentFiles.h"

#include "document/TimelineDoc.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"
#include "scene/graph/SceneGraph.h"

namespace orvia {

namespace {

// The scene's own document, else the published canvas document.
const ISceneDocument* DocumentOf(const CSceneGraph& scene)
{
    return scene.GetDocument() ? scene.GetDocument() : Service<ISceneDocument>();
}

} // namespace

QString CCanvasDocumentFiles::SceneFileName(const CSceneGraph& scene) const
{
    const ISceneDocument* owner = DocumentOf(scene);
    const auto* document = dynamic_cast<const CTimelineDoc*>(owner);
    if (!document)
        return {};
    std::lock_guard lock(m_namesLock);
    if (UiThread::IsUiThread())
        m_names[owner] = document->GetMessageFile();
    const auto found = m_names.find(owner);
    return found != m_names.end() ? found->second : QString();
}

bool CCanvasDocumentFiles::SaveRange(const CSceneGraph& scene, int32_t* first, int32_t* last) const
{
    if (!dynamic_cast<const CTimelineDoc*>(DocumentOf(scene)))
        return false;
    if (first)
        *first = kOpenRange;
    if (last)
        *last = kOpenRange;
    return true;
}

} // namespace orvia
