// CTransformEvent: the node lists, the copy and activation of one named
// transition, its hot key and GPI, and its stored record.

#include "document/transformevents/TransformEvent.h"

#include "document/ports/TransitionGpi.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <algorithm>

namespace {

int32_t TypeOf(const CNode* node)
{
    const CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    return primitive ? primitive->GetTypeId() : -1;
}

// A 3D character whose template does not let its characters be selected
// on their own: it animates with the transition but is not shown selected.
bool IsTemplateCharacter(const CNode* node)
{
    return TypeOf(node) == orvia::ptype::Character3D && node->GetParent()
        && TypeOf(node->GetParent()) == orvia::ptype::Template3D;
}

bool Remove(std::vector<CNode*>& list, std::unordered_set<const CNode*>& members, const CNode* node)
{
    if (members.erase(node) == 0)
        return false;
    list.erase(std::find(list.begin(), list.end(), node));
    return true;
}

CNode* NextIn(const std::vector<CNode*>& list, const CNode* node)
{
    if (!node)
        return list.empty() ? nullptr : list.front();
    const auto it = std::find(list.begin(), list.end(), node);
    if (it == list.end() || it + 1 == list.end())
        return nullptr;
    return *(it + 1);
}

// Adds to the end when missing (append) or puts it first.
bool Insert(std::vector<CNode*>& list, std::unordered_set<const CNode*>& members, CNode* node, bool append)
{
    if (!members.insert(node).second)
        return false;
    if (append)
        list.push_back(node);
    else
        list.insert(list.begin(), node);
    return true;
}

} // namespace

CTransformEvent::CTransformEvent(const QString& name) : m_name(name) {}

CTransformEvent::~CTransformEvent()
{
    m_liveness->Detach();
    m_nodes.clear();
    m_selected.clear();
    m_nodeSet.clear();
    m_selectedSet.clear();
}

bool CTransformEvent::AddNode(CNode* node, bool append)
{
    if (!node)
        return false;
    const bool added = Insert(m_nodes, m_nodeSet, node, append);
    if (!IsTemplateCharacter(node))
        Insert(m_selected, m_selectedSet, node, append);
    return added;
}

bool CTransformEvent::AddNodes(const std::vector<CNode*>& nodes)
{
    bool allNew = true;
    for (CNode* node : nodes)
        allNew = AddNode(node) && allNew;
    return allNew;
}

bool CTransformEvent::RemoveNode(const CNode* node)
{
    Remove(m_selected, m_selectedSet, node);
    return Remove(m_nodes, m_nodeSet, node);
}

bool CTransformEvent::RemoveNodes(const std::vector<CNode*>& nodes)
{
    bool allFound = true;
    for (CNode* node : nodes)
        allFound = RemoveNode(node) && allFound;
    return allFound;
}

CNode* CTransformEvent::GetNextNode(const CNode* node) const
{
    return NextIn(m_nodes, node);
}

CNode* CTransformEvent::GetNextSelectedNode(const CNode* node) const
{
    return NextIn(m_selected, node);
}

bool CTransformEvent::ContainsNode(const CNode* node) const
{
    return node && m_nodeSet.count(node) != 0;
}

bool CTransformEvent::ForEachNode(const std::function<void(CNode&)>& operation)
{
    bool allDone = true;
    const std::vector<CNode*> nodes = m_nodes;
    for (CNode* node : nodes) {
        try {
            operation(*node);
        } catch (...) {
            allDone = false;
        }
    }
    return allDone;
}

CTransformEvent& CTransformEvent::CopyFrom(const CTransformEvent& other)
{
    if (&other == this)
        return *this;
    // Adding a transformation lists the node in this event (through the
    // scene's manager), so the walk goes over a copy of the other's list.
    const std::vector<CNode*> nodes = other.m_nodes;
    for (CNode* node : nodes) {
        const CTransformation* source = node->FindTransformation(other.m_name);
        if (!source)
            continue;
        if (!node->HasTransformation(m_name) && !node->AddTransformation(m_name, true, nullptr, -1))
            continue;
        CTransformation* target = node->FindTransformation(m_name);
        if (!target || target == source)
            continue;
        target->CopyFrom(*source);
        target->SetName(m_name);
        node->RefreshStateCache(target);
        AddNode(node);
    }
    m_visible = other.m_visible;
    m_noReactivation = other.m_noReactivation;
    m_gpi = other.m_gpi;
    m_scanCode = other.m_scanCode;
    m_ctrl = other.m_ctrl;
    m_alt = other.m_alt;
    m_shift = other.m_shift;
    return *this;
}

bool CTransformEvent::Activate()
{
    m_activated = 0;
    if (m_noReactivation && !m_nodes.empty()) {
        const CSceneGraph* scene = m_nodes.front()->GetScene();
        if (scene && scene->GetActiveTransformName() == m_name)
            return false;
    }
    for (CNode* node : m_nodes) {
        try {
            if (!node->HasTransformation(m_name))
                node->AddTransformation(m_name, false, nullptr, -1);
            else
                node->SetActiveTransformation(m_name);
        } catch (...) {
            // One node that fails does not keep the others from switching.
        }
    }
    return true;
}

int32_t CTransformEvent::GetLastFrame() const
{
    int32_t last = 0;
    for (const CNode* node : m_nodes) {
        if (const CTransformation* transformation = node->FindTransformation(m_name))
            last = std::max(last, transformation->GetStart() + transformation->GetLength() - 1);
    }
    return last;
}

bool CTransformEvent::MarkFired()
{
    if (m_activated != 0)
        return false;
    m_activated = 1;
    return true;
}

uint32_t CTransformEvent::GetHotKey() const
{
    return (uint32_t{m_scanCode} << 16) | (uint32_t{m_shift} << 2) | (uint32_t{m_alt} << 1) | uint32_t{m_ctrl};
}

void CTransformEvent::SetHotKey(uint32_t packed)
{
    m_scanCode = static_cast<uint16_t>(packed >> 16);
    m_shift = (packed >> 2) & 1u;
    m_alt = (packed >> 1) & 1u;
    m_ctrl = packed & 1u;
}

bool CTransformEvent::MatchesHotKey(uint16_t scanCode, bool ctrl, bool alt, bool shift) const
{
    return m_scanCode != 0 && m_scanCode == scanCode && (m_ctrl != 0) == ctrl && (m_alt != 0) == alt
        && (m_shift != 0) == shift;
}

bool CTransformEvent::AssignGPI(CSceneGraph* scene)
{
    if (m_gpi == -1)
        return false;
    orvia::ITransitionGpi* gpi = orvia::Service<orvia::ITransitionGpi>();
    const QByteArray name = m_name.toUtf8();
    if (gpi && gpi->AssignTransition(scene, m_gpi, m_name)) {
        CLogger::Instance().Log(1, "Main", "Assigned GPI %d to transition \"%s\"", m_gpi, name.constData());
        return true;
    }
    CLogger::Instance().Log(7, "Main", "Cannot assign GPI %d to transition \"%s\" - pin not found", m_gpi,
                            name.constData());
    return false;
}

void CTransformEvent::ReleaseGPI(CSceneGraph* scene)
{
    if (m_gpi == -1)
        return;
    if (orvia::ITransitionGpi* gpi = orvia::Service<orvia::ITransitionGpi>())
        gpi->ReleaseTransition(scene, m_gpi, m_name);
}

void CTransformEvent::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        const uint32_t flags = (m_noReactivation ? 2u : 0u) | (m_visible ? 1u : 0u);
        ar << kRecordVersion << GetHotKey() << m_gpi << flags;
        return;
    }
    uint32_t version = 0;
    uint32_t hotKey = 0;
    int32_t gpi = -1;
    ar >> version;
    if (version > kRecordVersion)
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName,
                                QStringLiteral("transition record version %1").arg(version));
    ar >> hotKey >> gpi;
    uint32_t flags = 1;
    if (version >= 2)
        ar >> flags;
    SetHotKey(hotKey);
    m_gpi = gpi;
    m_visible = (flags & 1u) != 0;
    m_noReactivation = (flags & 2u) != 0;
}
