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
    return CRegistryStore::Instance().GetProfileInt(kVnxFontSection, kVnxSkipWarnings, 0) != 0;
}

void SaveWarningPref(bool skip)
{
    CRegistryStore::Instance().WriteProfileInt(kVnxFontSection, kVnxSkipWarnings, skip ? 1 : 0);
}

int32_t VnxYOffset()
{
    return CRegistryStore::Instance().GetProfileInt(kVnxTransSection, kVnxYOffsetEntry, 0);
}

} // namespace orvia::legacy
