#include "metadatalib/NamespaceBlock.h"

#include <QString>

#include <map>

namespace orvia::metadata {

namespace {
constexpr uint32_t kNamespaceHashBasis = 2166136261u;
constexpr uint32_t kNamespaceHashPrime = 16777619u;
constexpr char16_t kNoNamespaceName[] = u"";
} // namespace

uint32_t CNamespaceBlock::Hash(const std::u16string& key)
{
    uint32_t hash = kNamespaceHashBasis;
    for (const char16_t c : key)
        hash = (hash ^ c) * kNamespaceHashPrime;
    return hash;
}

const char16_t* CNamespaceBlock::Keep(const std::string& utf8)
{
    m_texts.push_back(QString::fromStdString(utf8).toStdU16String());
    return m_texts.back().c_str();
}

CNamespaceBlock::CNamespaceBlock(const XmpProperties& properties)
{
    std::map<std::string, std::vector<const XmpProperty*>> byPrefix;
    for (const XmpProperty& property : properties)
        byPrefix[property.prefix].push_back(&property);
    for (const auto& [prefix, members] : byPrefix) {
        std::vector<const AbiKeyEntry*>& buckets = m_buckets.emplace_back(kBucketCount, nullptr);
        for (const XmpProperty* property : members) {
            AbiKeyEntry& entry = m_entries.emplace_back();
            entry.key = Keep(property->path);
            entry.value = Keep(property->value);
            entry.hash = Hash(m_texts[m_texts.size() - 2]);
            const AbiKeyEntry*& head = buckets[entry.hash % kBucketCount];
            entry.next = head;
            head = &entry;
        }
        AbiNamespaceNode& node = m_nodes.emplace_back();
        node.name = Keep(prefix);
        node.buckets = buckets.data();
        node.bucketCount = kBucketCount;
        node.entryCount = static_cast<uint32_t>(members.size());
        node.children = nullptr;
        node.childCount = 0;
        m_children.push_back(&node);
    }
    m_root.name = kNoNamespaceName;
    m_root.buckets = nullptr;
    m_root.bucketCount = 0;
    m_root.entryCount = 0;
    m_root.children = m_children.data();
    m_root.childCount = static_cast<uint32_t>(m_children.size());
}

} // namespace orvia::metadata
