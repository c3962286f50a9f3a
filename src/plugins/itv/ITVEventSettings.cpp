#include "plugins/itv/ITVEventSettings.h"

#include "platform/registry/RegistryStore.h"
#include "platform/codepages/CodePage.h"

namespace orvia::plugins::itv {

QString ReadText(const QString& key, const QString& defaultValue)
{
    return orvia::ServiceOrDefault<CRegistryStore>().GetProfileString(kSection, key, defaultValue);
}

void WriteText(const QString& key, const QString& value)
{
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileString(kSection, key, value);
}

int ReadInt(const QString& key, int defaultValue)
{
    return orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(kSection, key, defaultValue);
}

void WriteInt(const QString& key, int value)
{
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(kSection, key, value);
}

QString FromEventText(const std::string& text)
{
    return Cp1252ToUtf16(text);
}

std::string ToEventText(const QString& text)
{
    return Utf16ToCp1252(text);
}

} // namespace orvia::plugins::itv
