#include "views/CharacterNodeRelease.h"

#include "platform/log/Logger.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/PlayItemProperties.h"
#include "scene/primitive/Primitive.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/template/Template3D.h"
#include "templates3d/textmgr/TextManager.h"

#include <algorithm>
#include <exception>

namespace {

constexpr const char* kLogChannel = "Automation";
constexpr int32_t kLogLevel = 15;
constexpr uint32_t kReleaseContainerFlags = 0;

// The character's property container leaves the template's scene's
// registry, and its textures go while the view's context is current.
void DropCharacterResources(CNode& node, CSceneGraph* templateScene)
{
    CPrimitive* primitive = node.GetPrimitive();
    if (!primitive)
        return;
    orvia::IPropertyManager* properties = templateScene ? templateScene->GetPropertyManager() : nullptr;
    if (properties && !primitive->GetPropertyKey().isEmpty())
        properties->RemoveContainer(primitive->GetPropertyKey(), kReleaseContainerFlags);
    if (auto* character = dynamic_cast<CCharacterPrimitive*>(primitive))
        character->ReleaseAllTextures();
}

} // namespace

CCharacterNodeRelease::CCharacterNodeRelease(CNode* templateNode, const std::vector<CNode*>& nodes)
    : m_templateNode(templateNode)
{
    if (m_templateNode)
        m_templateNode->AddRef("CCharacterNodeRelease");
    for (CNode* node : nodes) {
        if (!node || node == templateNode || std::find(m_nodes.begin(), m_nodes.end(), node) != m_nodes.end())
            continue;
        node->AddRef("CCharacterNodeRelease");
        m_nodes.push_back(node);
    }
}

CCharacterNodeRelease::~CCharacterNodeRelease()
{
    LetGo();
}

int32_t CCharacterNodeRelease::Carry()
{
    int32_t gone = 0;
    CSceneGraph* templateScene = m_templateNode ? m_templateNode->GetScene() : nullptr;
    for (CNode*& node : m_nodes) {
        try {
            if (m_templateNode)
                DropCharacterResources(*node, templateScene);
            CSceneGraph* scene = node->GetScene();
            if (scene && scene->ContainsNode(node)) {
                scene->RemoveNode(node, true, false);
                ++gone;
            } else if (CNode* parent = node->GetParent(); parent && parent != node) {
                parent->RemoveChild(node);
                ++gone;
            }
        } catch (const std::exception& error) {
            CLogger::Instance().Log(kLogLevel, kLogChannel, "Exception removing charlist: %s", error.what());
        }
        node->Release("CCharacterNodeRelease::Carry");
        node = nullptr;
    }
    m_nodes.clear();
    LetGo();
    return gone;
}

void CCharacterNodeRelease::LetGo()
{
    for (CNode* node : m_nodes)
        node->Release("CCharacterNodeRelease");
    m_nodes.clear();
    if (!m_templateNode)
        return;
    CNode* templateNode = m_templateNode;
    m_templateNode = nullptr;
    try {
        // Only this release still holds the template: its text manager lets
        // go of its units before the template goes.
        auto* textTemplate = dynamic_cast<C3DTemplate*>(templateNode->GetPrimitive());
        if (textTemplate && templateNode->GetRefCount() == 1 && textTemplate->GetTextManager())
            textTemplate->GetTextManager()->Clear(C3DTextMgr::kClearWait);
        templateNode->Release("CCharacterNodeRelease");
    } catch (const std::exception& error) {
        CLogger::Instance().Log(kLogLevel, kLogChannel, "Exception releasing 3D Template: %s", error.what());
    }
}
