#include "automation/elements/AssetReference.h"

#include "automation/ports/BrowserDatabase.h"
#include "platform/dispatch/Variant.h"

namespace orvia::automation {

namespace {
const QString kAssetReferencePrefix = QStringLiteral("GUID://");
}

bool ResolveAssetReference(const Variant& reference, QString* path)
{
    Variant value;
    if (Failed(reference.CopyDeref(&value)) || value.BaseType() != VT_BSTR)
        return false;
    const QString text = value.String();
    if (text.size() > kAssetReferencePrefix.size() && text.startsWith(kAssetReferencePrefix, Qt::CaseInsensitive)) {
        IBrowserDatabase* database = BrowserDatabase();
        return database && database->ResolveAssetLink(text, path);
    }
    if (text.isEmpty())
        return false;
    *path = text;
    return true;
}

} // namespace orvia::automation
