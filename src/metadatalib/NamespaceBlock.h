#pragma once

// CNamespaceBlock: one namespace tree handed out through the C entry points:
// a root without name whose children are the image's namespaces (by
// prefix), each with its properties (path to value) in a hash table whose
// bucket of an entry is its hash modulo the bucket count.

#include "metadatalib/ImageXmp.h"
#include "metadatalib/MetadataAbi.h"

#include <deque>
#include <string>
#include <vector>

namespace orvia::metadata {

class CNamespaceBlock
{
public:
    static constexpr uint32_t kBucketCount = 31;

    explicit CNamespaceBlock(const XmpProperties& properties);
    CNamespaceBlock(const CNamespaceBlock&) = delete;
    CNamespaceBlock& operator=(const CNamespaceBlock&) = delete;

    const AbiNamespaceNode* Root() const { return &m_root; }
    static uint32_t Hash(const std::u16string& key);

private:
    const char16_t* Keep(const std::string& utf8);

    std::deque<std::u16string> m_texts;
    std::deque<AbiKeyEntry> m_entries;
    std::deque<AbiNamespaceNode> m_nodes;
    std::deque<std::vector<const AbiKeyEntry*>> m_buckets;
    std::vector<const AbiNamespaceNode*> m_children;
    AbiNamespaceNode m_root{};
};

} // namespace orvia::metadata
