#include "views/legacy/VnxSettings.h"

#include "platform/registry/RegistryStore.h"

namespace {

const QString kVnxFontSection = QStringLiteral("VNXFNTSaveOptions");
const QString kVnxSkipWarnings = QStringLiteral("SkipWarnings");
const QString kVnxTransSection = QStringLiteral("VnxTrans");
const QString kVnxYOffsetEntry = QStringLiteral("VnxYOffset");

} // namespace

namespace orvia::legacy {

bool IgnoreVnxFontErrors()
{
    return orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(kVnxFontSection, kVnxSkipWarnings, 0) != 0;
}

void SaveWarningPref(bool skip)
{
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(kVnxFontSection, kVnxSkipWarnings, skip ? 1 : 0);
}

int32_t VnxYOffset()
{
    return orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(kVnxTransSection, kVnxYOffsetEntry, 0);
}

} // namespace orvia::legacy
