#include "objects2d/BorrowedViewContext.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/CanvasViewRoles.h"
#include "scene/ports/SceneDocument.h"
#include "scene/ports/SceneOutput.h"

namespace orvia {

BorrowedViewContext::BorrowedViewContext(CSceneGraph* scene)
{
    if (GL(ContextTypeCurrent)->GetCurrentContext()) {
        m_current = true;
        return;
    }
    if (!scene) {
        // An object not yet in a scene: the application's canvas document.
        auto* owner = dynamic_cast<ICanvasViewOwner*>(Service<ISceneDocument>());
        if (owner && owner->MakeCanvasViewContextCurrent()) {
            m_owner = owner;
            m_current = true;
        }
        return;
    }
    ISceneOutput* output = scene->GetDefaultFrameBuffer();
    if (output && output->MakeViewContextCurrent()) {
        m_output = output;
        m_current = true;
        return;
    }
    auto* owner = dynamic_cast<ICanvasViewOwner*>(scene->GetDocument());
    if (owner && owner->MakeCanvasViewContextCurrent()) {
        m_owner = owner;
        m_current = true;
    }
}

BorrowedViewContext::~BorrowedViewContext()
{
    if (m_output)
        m_output->ReleaseViewContext();
    if (m_owner)
        m_owner->ReleaseCanvasViewContext();
}

} // namespace orvia
