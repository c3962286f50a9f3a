#include "views/CharacterNodeRelease.h"

#include "platform/log/Logger.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include <algorithm>
#include <exception>

namespace {

constexpr const char* kLogChannel = "Automation";
constexpr int32_t kLogLevel = 3;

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
    for (CNode*& node : m_nodes) {
        try {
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
        templateNode->Release("CCharacterNodeRelease");
    } catch (const std::exception& error) {
        CLogger::Instance().Log(kLogLevel, kLogChannel, "Exception releasing 3D Template: %s", error.what());
    }
}
