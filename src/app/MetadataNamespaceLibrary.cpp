#include "app/MetadataNamespaceLibrary.h"

#include "app/MetadataLibrary.h"

#include <QByteArray>

namespace orvia {

namespace {
constexpr int32_t kTreeWritten = 1;
}

const automation::MetadataNamespaceNode* CMetadataNamespaceLibrary::GetAllNamespaces(int32_t scene,
                                                                                      const QString& key)
{
    const QByteArray text = key.toUtf8();
    const automation::MetadataNamespaceNode* tree = nullptr;
    const int32_t answer = m_library.GetAllNamespaces(static_cast<intptr_t>(scene),
                                                      reinterpret_cast<intptr_t>(text.constData()),
                                                      reinterpret_cast<intptr_t>(&tree));
    return answer == kTreeWritten ? tree : nullptr;
}

void CMetadataNamespaceLibrary::FreeNamespaces(const automation::MetadataNamespaceNode* tree)
{
    if (tree)
        m_library.FreeNamespace(reinterpret_cast<intptr_t>(&tree));
}

} // namespace orvia
