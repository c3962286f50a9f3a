#include "objects2d/spacing/BulletEntries.h"

#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/spacing/AutoSpacingPrimitive.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include <memory>

namespace orvia {

namespace {

constexpr int32_t kImageSource = 1;
// The group's part slots: point, bar, tag.
constexpr int32_t kPointSlot = 0;
constexpr int32_t kBarSlot = 1;
constexpr int32_t kTagSlot = 2;

} // namespace

QString CBulletEntries::GetElementName(int32_t role, int32_t index) const
{
    QString name;
    switch (role) {
    case kRoleEntry: name = m_group.GetEntryBaseName(); break;
    case kRolePoint: name = QStringLiteral("Bullet Point"); break;
    case kRoleBar: name = QStringLiteral("Bullet Bar"); break;
    case kRoleText: name = QStringLiteral("Bullet Text"); break;
    case kRoleTag: name = QStringLiteral("Bullet Tag"); break;
    default: return {};
    }
    return name.isEmpty() ? name : name + QString::asprintf(" %02d", index);
}

int32_t CBulletEntries::GetBulletItemCount() const
{
    const CNode* group = m_group.GetOwnerNode();
    if (!group)
        return 0;
    int32_t count = 0;
    const QString prefix = m_group.GetEntryBaseName() + QLatin1Char(' ');
    for (CNode* child = group->GetNextChild(nullptr); child; child = group->GetNextChild(child)) {
        if (child->GetNodeName().startsWith(prefix))
            ++count;
    }
    return count;
}

CNode* CBulletEntries::AddImagePart(CNode& entry, int32_t role, int32_t index, const QString& source)
{
    CSceneGraph* scene = entry.GetScene();
    if (!scene || source.isEmpty())
        return nullptr;
    auto* image = new C2DObjectPrimitive();
    auto* node = new CNode(image, scene, true);
    node->SetName(GetElementName(role, index));
    // A part whose picture does not load is not made.
    if (!image->LoadImage(source, 0x80) || scene->AddLink(node, &entry, -1, true) < 0) {
        node->AddRef();
        node->Release();
        return nullptr;
    }
    return node;
}

CNode* CBulletEntries::AddEntry()
{
    CNode* group = m_group.GetOwnerNode();
    CSceneGraph* scene = group ? group->GetScene() : nullptr;
    const int32_t count = GetBulletItemCount();
    if (!scene || count >= m_group.GetMaxBullets())
        return nullptr;
    const int32_t index = count + 1;
    auto* entry = new CNode(new CPrimitive(false), scene, true);
    entry->SetName(GetElementName(kRoleEntry, index));
    if (scene->AddLink(entry, group, -1, true) < 0) {
        entry->Release();
        return nullptr;
    }
    entry->SetStartFrame(group->GetStartFrame(), true);
    if (m_group.GetBulletKind(kPointSlot) == kImageSource)
        AddImagePart(*entry, kRolePoint, index, m_group.GetBulletSource(kPointSlot));
    if (m_group.GetBulletKind(kBarSlot) == kImageSource)
        AddImagePart(*entry, kRoleBar, index, m_group.GetBulletSource(kBarSlot));
    if (m_group.GetBulletKind(kTagSlot) == kImageSource)
        AddImagePart(*entry, kRoleTag, index, m_group.GetBulletSource(kTagSlot));
    return entry;
}

} // namespace orvia
