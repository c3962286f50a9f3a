// CAutoSpacingPrimitive's links between its entries: each direct child of
// the group follows the shown entry before it (its top edge on the bottom
// edge of the one above, or its left edge on the right edge of the one
// before), at the current spacing, through the node's follow settings.

#include "objects2d/spacing/AutoSpacingPrimitive.h"

#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/AutoFollowSettings.h"
#include "scene/node/Node.h"
#include "objects2d/spacing/BulletEntries.h"
#include "objects2d/spacing/SpacingAreaMemory.h"
#include "objects2d/ports/BulletPartMaker.h"
#include "platform/services/ServiceSlot.h"

namespace {

const QString kSpacingDefaultTransform = QStringLiteral("Default");

// Anchors: X 0 left, 2 right; Y 0 top, 2 bottom; -1 leaves the axis alone.
constexpr int32_t kUnlinked = -1;
constexpr int32_t kNearEdge = 0;
constexpr int32_t kFarEdge = 2;

} // namespace

void CAutoSpacingPrimitive::SetReferenceNode(const QString& name)
{
    if (name == m_strReferenceNode)
        return;
    m_strReferenceNode = name;
    CNode* node = GetOwnerNode();
    CSceneGraph* scene = GetSceneGraph();
    CNode* reference = !name.isEmpty() && scene ? scene->FindNodeW(name, nullptr) : nullptr;
    if (!node || !reference || reference == node)
        return;
    // Tied by the reference's label: unique in the scene, and kept when it
    // is renamed. Both axes stay unlinked: the group only follows.
    CAutoFollowSettings settings;
    settings.referenceName = QString::fromStdString(reference->GetDescription(false));
    settings.referenceKind = CAutoFollowSettings::kKindGuid;
    node->SetAutoFollow(&settings);
    scene->BuildAutoFollowList(nullptr, nullptr);
}

CNode* CAutoSpacingPrimitive::NextEntry(const CNode* after) const
{
    CNode* node = GetOwnerNode();
    if (!node)
        return nullptr;
    if (!m_bReverseOrder)
        return node->GetNextChild(after);
    return node->GetPrevChild(after);
}

bool CAutoSpacingPrimitive::AttachEntry(CNode& child, CNode* previous, bool withSpacing, double spacing)
{
    if (!child.GetAutoFollowSettings()) {
        if (!previous)
            return false;
        if (!withSpacing)
            return true;
    }
    CAutoFollowSettings settings;
    if (const CAutoFollowSettings* current = child.GetAutoFollowSettings())
        settings = *current;
    if (!previous) {
        if (withSpacing && settings.referenceName.isEmpty())
            return false;
        settings.referenceName.clear();
    } else {
        // The previous entry's label: unique in the scene, and kept when it is renamed.
        settings.referenceName = QString::fromStdString(previous->GetDescription(false));
    }
    settings.referenceKind = CAutoFollowSettings::kKindGuid;
    const int along = m_bVertical ? 1 : 0;
    const int across = 1 - along;
    if (withSpacing) {
        settings.offset[along] = spacing;
        settings.anchor[along] = kFarEdge;
        settings.connect[along] = kNearEdge;
        settings.anchor[across] = kUnlinked;
        settings.connect[across] = kUnlinked;
    } else {
        settings.anchor = {kUnlinked, kUnlinked, settings.anchor[2]};
        settings.connect = {kUnlinked, kUnlinked, settings.connect[2]};
        settings.offset[0] = 0.0;
        settings.offset[1] = 0.0;
    }
    // Evaluated once, as keys at the first frame, or live in every evaluation.
    if (withSpacing && m_bKeyFirstFrame)
        settings.flags |= CNode::kSettingsAsKeys;
    else
        settings.flags &= ~CNode::kSettingsAsKeys;
    child.SetAutoFollow(&settings);
    return true;
}

void CAutoSpacingPrimitive::ApplySpacing(double spacing)
{
    CNode* previous = nullptr;
    for (CNode* child = NextEntry(nullptr); child; child = NextEntry(child)) {
        AttachEntry(*child, previous, true, spacing);
        // A hidden entry is skipped: the next one links past it.
        if (CPrimitive* primitive = child->GetPrimitive(); primitive && primitive->IsVisible())
            previous = child;
    }
    m_dCurrentSpacing = spacing;
}

bool CAutoSpacingPrimitive::UnlinkEntries()
{
    bool written = false;
    CNode* previous = nullptr;
    for (CNode* child = NextEntry(nullptr); child; child = NextEntry(child)) {
        written = AttachEntry(*child, previous, false, 0.0) || written;
        previous = child;
    }
    return written;
}

void CAutoSpacingPrimitive::RestorePosition()
{
    CNode* node = GetOwnerNode();
    if (!node)
        return;
    const bool vertical = m_bVertical && m_dSavedY != kNotSaved;
    const double saved = vertical ? m_dSavedY : m_dSavedX;
    if (saved == kNotSaved)
        return;
    const int32_t attribute = vertical ? orvia::attr::YPosition : orvia::attr::XPosition;
    if (m_bKeyFirstFrame) {
        CTransformation* transformation = node->FindTransformation(kSpacingDefaultTransform);
        if (transformation)
            node->SetKeyFrame(attribute, transformation->GetStart(), saved, -1, 0, transformation, false);
        return;
    }
    node->SetAttributeAllTransforms(attribute, saved, 0);
}

void CAutoSpacingPrimitive::RemoveSpacing()
{
    RestorePosition();
    UnlinkEntries();
}

void CAutoSpacingPrimitive::PlaceGroup(CNode& node, double position, uint32_t keyFlags)
{
    const int32_t attribute = m_bVertical ? orvia::attr::YPosition : orvia::attr::XPosition;
    if (m_bKeyFirstFrame) {
        CTransformation* transformation = node.FindTransformation(kSpacingDefaultTransform);
        if (transformation)
            node.SetKeyFrame(attribute, transformation->GetStart(), position, -1, keyFlags, transformation, false);
        return;
    }
    node.SetAttributeAllTransforms(attribute, position, 0);
}

void CAutoSpacingPrimitive::OnChildNodeRemoved(CNode* child)
{
    const CAutoFollowSettings* current = child ? child->GetAutoFollowSettings() : nullptr;
    if (!current)
        return;
    CAutoFollowSettings settings = *current;
    settings.referenceName.clear();
    settings.referenceKind = CAutoFollowSettings::kKindGuid;
    settings.offset[0] = 0.0;
    settings.offset[1] = 0.0;
    settings.anchor[0] = kUnlinked;
    settings.anchor[1] = kUnlinked;
    settings.connect[0] = kUnlinked;
    settings.connect[1] = kUnlinked;
    settings.flags &= ~CNode::kSettingsAsKeys;
    child->SetAutoFollow(&settings);
}

void CAutoSpacingPrimitive::SetRegionName(const QString& name)
{
    if (orvia::CSpacingAreaMemory* memory = orvia::Service<orvia::CSpacingAreaMemory>())
        memory->SetRegionName(name);
    if (CNode* node = GetOwnerNode())
        node->SetName(name);
}

QString CAutoSpacingPrimitive::GetRegionName() const
{
    if (const CNode* node = GetOwnerNode())
        return QString::fromStdString(node->GetName());
    const orvia::CSpacingAreaMemory* memory = orvia::Service<orvia::CSpacingAreaMemory>();
    return memory ? memory->GetRegionName() : QString();
}

void CAutoSpacingPrimitive::SetMatchMinTextSize(bool match)
{
    m_bMatchMinTextSize = match;
    if (match)
        return;
    orvia::IBulletPartMaker* maker = orvia::Service<orvia::IBulletPartMaker>();
    if (!maker)
        return;
    for (CNode* text : orvia::CBulletEntries(*this).CollectNodesOfRole(orvia::CBulletEntries::kRoleText))
        maker->ResetTextFit(*text);
}
