#pragma once

// CMetadataNamespaceLibrary: the metadata browser library as the automation
// metadata proxies read it (orvia::automation::IMetadataNamespaces), over
// the application's bridge: "GetAllNamespaces" takes the scene number, the
// object's key as UTF-8 text and where to write the tree's address, and
// answers 1 when it wrote one; "FreeNamespace" takes the address of that
// pointer back. Without the library there is no tree.
//
// User-interface thread only, like the bridge.

#include "automation/ports/MetadataNamespaces.h"

namespace orvia {

class CMetadataLibrary;

class CMetadataNamespaceLibrary : public automation::IMetadataNamespaces
{
public:
    explicit CMetadataNamespaceLibrary(CMetadataLibrary& library) : m_library(library) {}

    const automation::MetadataNamespaceNode* GetAllNamespaces(int32_t scene, const QString& key) override;
    void FreeNamespaces(const automation::MetadataNamespaceNode* tree) override;

private:
    CMetadataLibrary& m_library;
};

} // namespace orvia
