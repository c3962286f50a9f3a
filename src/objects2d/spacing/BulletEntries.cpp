#include "objects2d/spacing/BulletEntries.h"

#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/ports/BulletPartMaker.h"
#include "objects2d/spacing/AutoSpacingPrimitive.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/AutoFollowSettings.h"
#include "scene/node/Node.h"

#include <array>
#include <memory>

namespace orvia {

namespace {

// The group's part slots: point, bar, tag.
constexpr int32_t kPointSlot = 0;
constexpr int32_t kBarSlot = 1;
constexpr int32_t kTagSlot = 2;
constexpr uint32_t kLoadFlags = 0x80;
// Follow anchors: X 0 left, 2 right; Y 0 top.
constexpr int32_t kNear = 0;
constexpr int32_t kFar = 2;

const std::array<const char*, 4> kPartNames = {"Bullet Point", "Bullet Bar", "Bullet Text", "Bullet Tag"};

// Gives the node the group's frames, so that it lives as long as the group.
void TakeFrames(CNode& node, const CNode& group)
{
    node.SetStartFrame(group.GetStartFrame(), true);
    node.SetEndFrame(group.GetEndFrame(), true, true);
}

// A node made for the scene but never linked: its one reference is let go.
void Discard(CNode* node)
{
    node->AddRef();
    node->Release();
}

} // namespace

QString CBulletEntries::GetElementName(int32_t role, int32_t index) const
{
    QString name;
    if (role == kRoleEntry)
        name = m_group.GetEntryBaseName();
    else if (role >= kRolePoint && role <= kRoleTag)
        name = QString::fromLatin1(kPartNames[static_cast<std::size_t>(role - kRolePoint)]);
    else
        return {};
    return name.isEmpty() ? name : name + QString::asprintf(" %02d", index);
}

int32_t CBulletEntries::RoleOf(const CNode& node) const
{
    const QString name = node.GetNodeName();
    const QString base = m_group.GetEntryBaseName();
    if (!base.isEmpty() && name.startsWith(base + QLatin1Char(' ')))
        return kRoleEntry;
    for (std::size_t i = 0; i < kPartNames.size(); ++i) {
        if (name.startsWith(QString::fromLatin1(kPartNames[i]) + QLatin1Char(' ')))
            return kRolePoint + static_cast<int32_t>(i);
    }
    return kRoleNone;
}

CNode* CBulletEntries::GetNextEntry(const CNode* after) const
{
    for (CNode* child = m_group.NextEntry(after); child; child = m_group.NextEntry(child)) {
        if (RoleOf(*child) == kRoleEntry)
            return child;
    }
    return nullptr;
}

int32_t CBulletEntries::GetBulletItemCount() const
{
    int32_t count = 0;
    for (CNode* entry = GetNextEntry(nullptr); entry; entry = GetNextEntry(entry))
        ++count;
    return count;
}

CNode* CBulletEntries::FindElement(int32_t role, const CNode* entry) const
{
    const CNode* owner = entry ? entry : m_group.NextEntry(nullptr);
    if (!owner)
        return nullptr;
    for (CNode* child = owner->GetNextChild(nullptr); child; child = owner->GetNextChild(child)) {
        if (RoleOf(*child) == role)
            return child;
    }
    return nullptr;
}

std::vector<CNode*> CBulletEntries::CollectNodesOfRole(int32_t role) const
{
    std::vector<CNode*> nodes;
    for (CNode* child = m_group.NextEntry(nullptr); child; child = m_group.NextEntry(child)) {
        if (role == kRoleEntry) {
            if (RoleOf(*child) == kRoleEntry)
                nodes.push_back(child);
            continue;
        }
        for (CNode* part = child->GetNextChild(nullptr); part; part = child->GetNextChild(part)) {
            if (RoleOf(*part) == role)
                nodes.push_back(part);
        }
    }
    return nodes;
}

bool CBulletEntries::CopyTextStyleToAll(const CNode& text)
{
    if (IBulletPartMaker* maker = Service<IBulletPartMaker>()) {
        for (CNode* other : CollectNodesOfRole(kRoleText)) {
            if (other != &text)
                maker->CopyTextStyle(text, *other);
        }
    }
    return false;
}

bool CBulletEntries::ApplyFollowSettingsToRole(int32_t role, const CAutoFollowSettings& settings)
{
    bool changed = false;
    for (CNode* node : CollectNodesOfRole(role)) {
        const CAutoFollowSettings* current = node->GetAutoFollowSettings();
        if (!current)
            continue;
        CAutoFollowSettings copy = settings;
        copy.referenceName = current->referenceName;
        copy.referenceKind = current->referenceKind;
        if (copy == *current)
            continue;
        node->SetAutoFollow(&copy);
        changed = true;
    }
    if (changed && m_group.GetOwnerNode())
        m_group.UpdateLayout(nullptr);
    return changed;
}

CNode* CBulletEntries::CreateElement(int32_t kind, const QString& source, const QString& name, const CNode* entry)
{
    CNode* group = m_group.GetOwnerNode();
    CSceneGraph* scene = group ? group->GetScene() : nullptr;
    if (!scene)
        return nullptr;
    CNode* node = nullptr;
    auto* maker = Service<IBulletPartMaker>();
    switch (kind) {
    case kKindImage: {
        if (source.isEmpty())
            return nullptr;
        auto* image = new C2DObjectPrimitive();
        node = new CNode(image, scene, true);
        // A part whose picture does not load is not made.
        if (!image->LoadImage(source, kLoadFlags)) {
            Discard(node);
            return nullptr;
        }
        node->SetName(name);
        break;
    }
    case kKindText: {
        // The first entry's text gives its style to every later one.
        CNode* first = FindElement(kRoleText, nullptr);
        if (first == nullptr || first->GetParent() == entry)
            first = nullptr;
        node = maker ? maker->MakeTextTemplate(*scene, name, first, m_group.GetTextFitX(), m_group.GetTextFitY())
                     : nullptr;
        if (!node)
            return nullptr;
        node->SetName(name);
        break;
    }
    case kKindPlugin:
        node = maker && !source.isEmpty() ? maker->MakePluginObject(*scene, source) : nullptr;
        if (!node)
            return nullptr;
        node->SetName(name);
        node->SetKeyFrame(attr::YCenter, node->GetStartFrame(), 0.5, -1, 1, nullptr, false);
        break;
    default:
        return nullptr;
    }
    TakeFrames(*node, *group);
    return node;
}

void CBulletEntries::FollowText(CNode& part, CNode& entry, int32_t role, int32_t index)
{
    CAutoFollowSettings settings;
    if (CNode* text = FindElement(kRoleText, &entry); text && text != &part) {
        settings.referenceName = QString::fromStdString(text->GetDescription(false));
        settings.referenceKind = CAutoFollowSettings::kKindGuid;
    } else {
        settings.referenceName = GetElementName(kRoleText, index);
        settings.referenceKind = CAutoFollowSettings::kKindName;
    }
    switch (role) {
    case kRolePoint:  // right edge on the text's left edge, tops level
        settings.anchor = {kNear, kNear, -1};
        settings.connect = {kFar, kNear, -1};
        break;
    case kRoleBar:  // left and top edges level, sized to the text
        settings.anchor = {kNear, kNear, -1};
        settings.connect = {kNear, kNear, -1};
        settings.scale = {true, true, false};
        break;
    case kRoleTag:  // left edge on the text's right edge, tops level
        settings.anchor = {kFar, kNear, -1};
        settings.connect = {kNear, kNear, -1};
        break;
    default:
        return;
    }
    part.SetAutoFollow(&settings);
}

CNode* CBulletEntries::AddPart(CNode& entry, int32_t role, int32_t index, int32_t kind, const QString& source)
{
    CSceneGraph* scene = entry.GetScene();
    CNode* part = scene ? CreateElement(kind, source, GetElementName(role, index), &entry) : nullptr;
    if (!part)
        return nullptr;
    if (scene->AddLink(part, &entry, -1, true) < 0) {
        Discard(part);
        return nullptr;
    }
    FollowText(*part, entry, role, index);
    return part;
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
    TakeFrames(*entry, *group);
    CNode* first = GetNextEntry(nullptr);
    if (scene->AddLink(entry, group, -1, true) < 0) {
        Discard(entry);
        return nullptr;
    }
    if (first) {
        // Placed after the first entry until the next layout links it to its predecessor.
        CAutoFollowSettings settings;
        settings.referenceName = QString::fromStdString(first->GetDescription(false));
        settings.referenceKind = CAutoFollowSettings::kKindGuid;
        const int axis = m_group.IsVertical() ? 1 : 0;
        settings.anchor[static_cast<std::size_t>(axis)] = kFar;
        settings.connect[static_cast<std::size_t>(axis)] = kNear;
        settings.offset[static_cast<std::size_t>(axis)] = m_group.GetDefaultSpacing();
        entry->SetAutoFollow(&settings);
    }
    AddPart(*entry, kRolePoint, index, m_group.GetBulletKind(kPointSlot), m_group.GetBulletSource(kPointSlot));
    AddPart(*entry, kRoleBar, index, m_group.GetBulletKind(kBarSlot), m_group.GetBulletSource(kBarSlot));
    AddPart(*entry, kRoleText, index, kKindText, GetElementName(kRoleText, index));
    AddPart(*entry, kRoleTag, index, m_group.GetBulletKind(kTagSlot), m_group.GetBulletSource(kTagSlot));
    // The point and the bar were made before the text: tied to it now it is there.
    for (int32_t role : {kRolePoint, kRoleBar}) {
        if (CNode* part = FindElement(role, entry))
            FollowText(*part, *entry, role, index);
    }
    scene->BuildAutoFollowList(nullptr, nullptr);
    return entry;
}

int32_t CBulletEntries::SlotOf(int32_t role)
{
    switch (role) {
    case kRolePoint: return kPointSlot;
    case kRoleBar: return kBarSlot;
    case kRoleTag: return kTagSlot;
    default: return -1;
    }
}

int32_t CBulletEntries::IndexOf(const CNode& entry)
{
    bool ok = false;
    const int32_t index = entry.GetNodeName().right(2).trimmed().toInt(&ok);
    return ok ? index : 1;
}

bool CBulletEntries::Shows(CNode& part, int32_t kind, const QString& source)
{
    CPrimitive* primitive = part.GetPrimitive();
    if (auto* image = dynamic_cast<C2DObjectPrimitive*>(primitive))
        return kind == kKindImage && image->GetPath() == source;
    auto* maker = Service<IBulletPartMaker>();
    const QString plugin = maker ? maker->GetPluginObjectName(part) : QString();
    return kind == kKindPlugin && !plugin.isEmpty() && plugin == source;
}

void CBulletEntries::RemovePart(CNode& part)
{
    if (CSceneGraph* scene = part.GetScene())
        scene->RemoveNode(&part, true, false);
}

int32_t CBulletEntries::ApplyBulletSource(int32_t role, int32_t kind, const QString& oldSource,
                                          const QString& newSource)
{
    if (oldSource.compare(newSource, Qt::CaseInsensitive) == 0)
        return 0;
    int32_t handled = 0;
    for (CNode* entry = GetNextEntry(nullptr); entry; entry = GetNextEntry(entry)) {
        ++handled;
        CNode* part = FindElement(role, entry);
        const bool clear = kind == kKindNone || newSource.isEmpty();
        if (!part) {
            if (!clear)
                AddPart(*entry, role, IndexOf(*entry), kind, newSource);
            continue;
        }
        if (clear) {
            RemovePart(*part);
            continue;
        }
        auto* image = dynamic_cast<C2DObjectPrimitive*>(part->GetPrimitive());
        if (image && kind == kKindImage) {
            // The same image part takes the new picture.
            if (image->GetPath() != newSource)
                image->SetImageFile(newSource, true);
            continue;
        }
        if (Shows(*part, kind, newSource))
            continue;
        // Replaced: the new part first, then the old one goes.
        if (AddPart(*entry, role, IndexOf(*entry), kind, newSource))
            RemovePart(*part);
    }
    return handled;
}

bool CBulletEntries::SetBulletSource(int32_t role, const QString& source, int32_t kind)
{
    const int32_t slot = SlotOf(role);
    if (slot < 0)
        return false;
    const QString old = m_group.GetBulletSource(slot);
    const int32_t count = ApplyBulletSource(role, kind, old, source);
    if (old.compare(source, Qt::CaseInsensitive) != 0) {
        m_group.UpdateBulletTexture(old, source);
        m_group.SetBulletSource(slot, source, source.isEmpty() ? kKindNone : kind);
    }
    return count > 0;
}

} // namespace orvia
