#include "app/TemplateCanvasView.h"

#include "platform/messaging/WindowMessages.h"
#include "platform/egl/EglContext.h"
#include "platform/log/Logger.h"
#include "platform/messaging/Messaging.h"
#include "scene/node/Node.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/template/Template3D.h"
#include "views/CharacterNodeRelease.h"
#include "views/MfcglView.h"

namespace orvia {

CCharacterPrimitive* CTemplateCanvasView::CreateTemplateChar(const TemplateCharRequest& request, C3DTemplate& owner)
{
    m_view.MakeCurrent();
    return m_view.Create3DChar(static_cast<uint32_t>(request.code), request.flags, request.glyphId, request.font,
                               &owner, CCharacterPrimitive::kNoBuildParameter, request.scale);
}

int32_t CTemplateCanvasView::LockRedraw(bool lock)
{
    return m_view.LockRedraw(lock);
}

bool CTemplateCanvasView::MakeCurrent()
{
    if (EglContext::Current())
        return true;
    if (!m_view.EnsureContextCurrent())
        return false;
    ++m_madeCurrent;
    return true;
}

void CTemplateCanvasView::ReleaseContext()
{
    if (m_madeCurrent == 0)
        return;
    --m_madeCurrent;
    m_view.ReleaseContext(false);
}

bool CTemplateCanvasView::ShowsScene(const CSceneGraph* scene) const
{
    return scene && m_view.GetCurrentScene() == scene;
}

const C3DTemplate* CTemplateCanvasView::TemplateUnderEdit() const
{
    return m_view.GetActiveTemplate();
}

bool CTemplateCanvasView::ReleaseCharacters(C3DTemplate* owner, const std::vector<CCharacterPrimitive*>& characters,
                                            bool wait)
{
    std::vector<CNode*> nodes;
    nodes.reserve(characters.size());
    for (CCharacterPrimitive* character : characters) {
        if (character)
            nodes.push_back(character->GetOwnerNode());
    }
    auto payload = MakePayload<CCharacterNodeRelease>(owner ? owner->GetOwnerNode() : nullptr, nodes);
    if (wait)
        return SendMessage(m_view.GetMessageReceiver(), msg::UWM_VIEW_RELEASE_CHARACTERS, 0, 0, std::move(payload),
                           kInfinite);
    return PostMessage(m_view.GetMessageReceiver(), msg::UWM_VIEW_RELEASE_CHARACTERS, 0, 0, std::move(payload));
}

} // namespace orvia
