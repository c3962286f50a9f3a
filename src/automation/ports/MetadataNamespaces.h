#pragma once

// IMetadataNamespaces: the metadata library's namespaces of one object, as
// the metadata proxy reads them: a tree of named nodes, each with a hash
// table of text keys and text values. The root's children are the object's
// namespaces. The tree belongs to the library: the proxy reads it in place,
// never changes it, and hands it back through FreeNamespaces.
//
// Texts are zero-terminated 16-bit texts. Counts bound every walk: a reader
// never follows more bucket chains, entries or children than the node says.
//
// Implemented by: the application (over its metadata library bridge), not wired yet

#include <QString>

#include <cstdint>

namespace orvia::automation {

struct MetadataKeyEntry
{
    const char16_t* key = nullptr;
    const char16_t* value = nullptr;
    const MetadataKeyEntry* next = nullptr; // the next entry of the same bucket
    uint32_t hash = 0;
};

struct MetadataNamespaceNode
{
    const char16_t* name = nullptr;
    const MetadataKeyEntry* const* buckets = nullptr; // bucketCount entry pointers
    uint32_t bucketCount = 0;
    uint32_t entryCount = 0;
    const MetadataNamespaceNode* const* children = nullptr; // childCount node pointers
    uint32_t childCount = 0;
};

class IMetadataNamespaces
{
public:
    virtual ~IMetadataNamespaces() = default;
    // The tree the library keeps for the object `key` of scene `scene`;
    // null when it keeps none.
    virtual const MetadataNamespaceNode* GetAllNamespaces(int32_t scene, const QString& key) = 0;
    virtual void FreeNamespaces(const MetadataNamespaceNode* tree) = 0;
};

} // namespace orvia::automation
