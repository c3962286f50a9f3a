// The canvas document's small accessors: the frame range, the timeline's
// track colours, the GL resource it holds, and the timeline set of a node
// tree.

#include "document/TimelineDoc.h"
#include "document/TimelineDocPrivate.h"

#include "document/ports/DocumentView.h"
#include "document/ports/GLResource.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include <utility>
#include <vector>

// The frames an operation covers: the first frame and the end frame,
// one past the last frame covered; (-1, -1) the whole timeline, -1 alone
// an open start or end. A save of the message or of the effects keeps
// these frames only.
void CTimelineDoc::SetFrameRange(int32_t first, int32_t end)
{
    m_state->m_frameRange[0] = first;
    m_state->m_frameRange[1] = end;
}

// (-1, -1), or (0, L + 1) with L the current scene's last end frame over
// all its transform sets.
bool CTimelineDoc::IsWholeFrameRange()
{
    if (m_state->m_frameRange[0] == -1 && m_state->m_frameRange[1] == -1)
        return true;
    CSceneGraph* scene = GetCurrentScene();
    const int32_t end = scene ? scene->GetMaxEndFrameAllTransforms() + 1 : 0;
    // An open end (-1, as the Save As dialog gives it) reaches the
    // timeline's start or end.
    const int32_t first = m_state->m_frameRange[0] == -1 ? 0 : m_state->m_frameRange[0];
    const int32_t last = m_state->m_frameRange[1] == -1 ? end : m_state->m_frameRange[1];
    return first == 0 && last == end;
}

// The grey of a timeline track row: 0x808080 for -1, else 0xC0C0C0.
uint32_t CTimelineDoc::GetTrackColor(int32_t track)
{
    return track == -1 ? 0x808080u : 0xC0C0C0u;
}

// The document's GL resource (owned): the old one is released with the
// canvas view's context current (made so for it, and let go again).
void CTimelineDoc::SetGLResource(orvia::IGLResource* resource)
{
    if (m_state->m_glResource && m_state->m_glResource != resource) {
        orvia::IDocumentView* view = GetMfcglView();
        const bool madeCurrent = view && !view->IsContextCurrent() && view->MakeContextCurrent();
        m_state->m_glResource->ReleaseGL();
        if (madeCurrent)
            view->ReleaseContext();
    }
    m_state->m_glResource = resource;
}

// Every descendant of the node (depth first, children before the
// parent's next sibling) joins the current scene's timeline set.
void CTimelineDoc::AddNodeTreeToTimeline(CNode* node)
{
    CSceneGraph* scene = GetCurrentScene();
    if (!scene || !node)
        return;
    // Depth first without recursion: a stored tree may nest deeper than the
    // stack allows. Each entry is a parent and the child visited last.
    std::vector<std::pair<CNode*, CNode*>> walk{{node, nullptr}};
    while (!walk.empty()) {
        auto& [parent, previous] = walk.back();
        CNode* child = parent->GetNextChild(previous);
        if (!child) {
            walk.pop_back();
            continue;
        }
        previous = child;
        scene->AddTimelineNode(child);
        walk.emplace_back(child, nullptr);
    }
}
