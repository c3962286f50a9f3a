#pragma once

// CMetadataProxy: read-only access for scripts to the metadata the metadata
// library keeps for one object (a 2D image, a surface of a 3D object): a
// set of named namespaces, each a table of text keys and text values.
//
// The proxy asks the library for the object's namespace tree once, at
// construction, reads it in place and hands it back when it is destroyed.
// Names are compared exactly (case-sensitive); a namespace is found depth
// first from the root, the root itself included, the first hit winning.
//
// Members, in map order: GetValue, GetNamespaces, NamespaceCount, GetKeys,
// GetNumKeys, NamespaceExists, KeyExists. Without a tree the lists answer
// the integer 0 (VT_INT), not an empty array.

#include "platform/dispatch/DispatchObject.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace orvia::automation {

struct MetadataKeyEntry;
struct MetadataNamespaceNode;

class CMetadataProxy : public CDispatchObject
{
public:
    // The object `key` of the library's scene `scene`.
    CMetadataProxy(int32_t scene, QString key);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CMetadataProxy"; }

    QString GetValue(const QString& nameSpace, const QString& key);
    Variant GetNamespaces();
    int32_t GetNamespaceCount();
    Variant GetKeys(const QString& nameSpace);
    int32_t GetNumKeys(const QString& nameSpace);
    bool NamespaceExists(const QString& nameSpace);
    bool KeyExists(const QString& nameSpace, const QString& key);

    // The keys of a namespace node in the table's iteration order, each
    // entry handed to `visit` until it answers false; bounded by the node's
    // entry count.
    static void WalkEntries(const MetadataNamespaceNode& node,
                            const std::function<bool(const MetadataKeyEntry&)>& visit);
    // The namespace of that name in `tree`, depth first; null when none.
    static const MetadataNamespaceNode* FindNamespace(const MetadataNamespaceNode* tree, const QString& name);

protected:
    ~CMetadataProxy() override;

private:
    const MetadataKeyEntry* FindKey(const QString& nameSpace, const QString& key) const;

    int32_t m_scene;
    QString m_key;
    const MetadataNamespaceNode* m_tree = nullptr; // the library's; null: none
};

} // namespace orvia::automation
