#include "automation/elements/MetadataProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/ports/MetadataNamespaces.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"

#include <unordered_set>
#include <vector>

namespace orvia::automation {

namespace {

using MetadataP = CMetadataProxy;

QString MetadataText(const char16_t* text)
{
    return text ? QString::fromUtf16(text) : QString();
}

bool IsMetadataText(const char16_t* text, const QString& wanted)
{
    return text && QString::fromUtf16(text) == wanted;
}

// A list of texts as a one-dimensional array of text variants.
Variant MetadataTextArray(const QStringList& texts)
{
    std::vector<Variant> elements;
    elements.reserve(static_cast<size_t>(texts.size()));
    for (const QString& text : texts)
        elements.push_back(Variant::FromString(text));
    return Variant::FromArray(std::move(elements));
}

CDispatchMap MakeMetadataMap()
{
    CDispatchMap map;
    AddMethod<MetadataP>(map, "GetValue", {VT_BSTR, VT_BSTR}, VT_BSTR, [](MetadataP& p, DispatchCall& c) {
        return Variant::FromString(p.GetValue(c.Text(0), c.Text(1)));
    });
    AddMethod<MetadataP>(map, "GetNamespaces", {}, VT_VARIANT,
                        [](MetadataP& p, DispatchCall&) { return p.GetNamespaces(); });
    AddReadOnly<MetadataP>(map, "NamespaceCount", VT_I4,
                          [](MetadataP& p) { return Variant::FromI4(p.GetNamespaceCount()); });
    AddMethod<MetadataP>(map, "GetKeys", {VT_BSTR}, VT_VARIANT,
                        [](MetadataP& p, DispatchCall& c) { return p.GetKeys(c.Text(0)); });
    AddMethod<MetadataP>(map, "GetNumKeys", {VT_BSTR}, VT_I4,
                        [](MetadataP& p, DispatchCall& c) { return Variant::FromI4(p.GetNumKeys(c.Text(0))); });
    AddMethod<MetadataP>(map, "NamespaceExists", {VT_BSTR}, VT_BOOL,
                        [](MetadataP& p, DispatchCall& c) { return Variant::FromBool(p.NamespaceExists(c.Text(0))); });
    AddMethod<MetadataP>(map, "KeyExists", {VT_BSTR, VT_BSTR}, VT_BOOL, [](MetadataP& p, DispatchCall& c) {
        return Variant::FromBool(p.KeyExists(c.Text(0), c.Text(1)));
    });
    return map;
}

} // namespace

CMetadataProxy::CMetadataProxy(int32_t scene, QString key) : m_scene(scene), m_key(std::move(key))
{
    if (IMetadataNamespaces* library = Service<IMetadataNamespaces>())
        m_tree = library->GetAllNamespaces(m_scene, m_key);
    CLogger::Instance().Log(1, "Textures", "Creating CMetaDataProxy for (scene=%d, GUID=%s)", m_scene,
                            m_key.toUtf8().constData());
}

CMetadataProxy::~CMetadataProxy()
{
    if (!m_tree)
        return;
    if (IMetadataNamespaces* library = Service<IMetadataNamespaces>())
        library->FreeNamespaces(m_tree);
    m_tree = nullptr;
}

const CDispatchMap& CMetadataProxy::Map()
{
    static const CDispatchMap map = MakeMetadataMap();
    return map;
}

void CMetadataProxy::WalkEntries(const MetadataNamespaceNode& node,
                                 const std::function<bool(const MetadataKeyEntry&)>& visit)
{
    if (!node.buckets || node.bucketCount == 0)
        return;
    const MetadataKeyEntry* entry = nullptr;
    for (uint32_t seen = 0; seen < node.entryCount; ++seen) {
        if (entry && entry->next) {
            entry = entry->next;
        } else {
            // The first entry of the next non-empty bucket after this entry's.
            uint32_t bucket = entry ? entry->hash % node.bucketCount + 1 : 0;
            while (bucket < node.bucketCount && !node.buckets[bucket])
                ++bucket;
            if (bucket >= node.bucketCount)
                return;
            entry = node.buckets[bucket];
        }
        if (!visit(*entry))
            return;
    }
}

const MetadataNamespaceNode* CMetadataProxy::FindNamespace(const MetadataNamespaceNode* tree, const QString& name)
{
    // Depth first without recursion; a node met twice (a loop in the
    // library's tree) is not searched again.
    std::vector<const MetadataNamespaceNode*> pending;
    std::unordered_set<const MetadataNamespaceNode*> seen;
    if (tree)
        pending.push_back(tree);
    while (!pending.empty()) {
        const MetadataNamespaceNode* node = pending.back();
        pending.pop_back();
        if (!node || !seen.insert(node).second)
            continue;
        if (IsMetadataText(node->name, name))
            return node;
        if (!node->children)
            continue;
        for (uint32_t i = node->childCount; i > 0; --i)
            pending.push_back(node->children[i - 1]);
    }
    return nullptr;
}

const MetadataKeyEntry* CMetadataProxy::FindKey(const QString& nameSpace, const QString& key) const
{
    const MetadataNamespaceNode* node = FindNamespace(m_tree, nameSpace);
    const MetadataKeyEntry* found = nullptr;
    if (node) {
        WalkEntries(*node, [&](const MetadataKeyEntry& entry) {
            if (IsMetadataText(entry.key, key))
                found = &entry;
            return found == nullptr;
        });
    }
    return found;
}

#define ORVIA_METADATA_MEMBER(name) "CMetadataProxy::" name, EntryLine("CMetadataProxy::" name, this)

QString CMetadataProxy::GetValue(const QString& nameSpace, const QString& key)
{
    return RunMember(this, ORVIA_METADATA_MEMBER("GetValue"), [&] {
        const MetadataKeyEntry* entry = FindKey(nameSpace, key);
        return entry ? MetadataText(entry->value) : QString();
    });
}

Variant CMetadataProxy::GetNamespaces()
{
    return RunMember(this, ORVIA_METADATA_MEMBER("GetNamespaces"), [this] {
        if (!m_tree)
            return Variant::FromInt(0);
        QStringList names;
        for (uint32_t i = 0; m_tree->children && i < m_tree->childCount; ++i) {
            if (const MetadataNamespaceNode* child = m_tree->children[i])
                names.push_back(MetadataText(child->name));
        }
        if (names.isEmpty())
            CLogger::Instance().Log(7, "Textures", "No namespaces in CMetaDataProxy for (scene=%d, GUID=%s)", m_scene,
                                    m_key.toUtf8().constData());
        return MetadataTextArray(names);
    });
}

int32_t CMetadataProxy::GetNamespaceCount()
{
    return RunMember(this, ORVIA_METADATA_MEMBER("NumNamespaces"), [this] {
        return m_tree && m_tree->children ? static_cast<int32_t>(m_tree->childCount) : 0;
    });
}

Variant CMetadataProxy::GetKeys(const QString& nameSpace)
{
    return RunMember(this, ORVIA_METADATA_MEMBER("GetKeys"), [&] {
        const MetadataNamespaceNode* node = FindNamespace(m_tree, nameSpace);
        if (!node)
            return Variant::FromInt(0);
        QStringList keys;
        WalkEntries(*node, [&](const MetadataKeyEntry& entry) {
            keys.push_back(MetadataText(entry.key));
            return true;
        });
        return MetadataTextArray(keys);
    });
}

int32_t CMetadataProxy::GetNumKeys(const QString& nameSpace)
{
    return RunMember(this, ORVIA_METADATA_MEMBER("GetNumKeys"), [&] {
        // The entries a walk reaches: a table whose count claims more than
        // its buckets hold answers what GetKeys lists.
        const MetadataNamespaceNode* node = FindNamespace(m_tree, nameSpace);
        int32_t count = 0;
        if (node) {
            WalkEntries(*node, [&](const MetadataKeyEntry&) {
                ++count;
                return true;
            });
        }
        return count;
    });
}

bool CMetadataProxy::NamespaceExists(const QString& nameSpace)
{
    return RunMember(this, ORVIA_METADATA_MEMBER("NamespaceExists"),
                     [&] { return FindNamespace(m_tree, nameSpace) != nullptr; });
}

bool CMetadataProxy::KeyExists(const QString& nameSpace, const QString& key)
{
    return RunMember(this, ORVIA_METADATA_MEMBER("KeyExists"), [&] { return FindKey(nameSpace, key) != nullptr; });
}

#undef ORVIA_METADATA_MEMBER

} // namespace orvia::automation
