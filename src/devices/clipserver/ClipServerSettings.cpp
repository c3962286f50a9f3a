#include "devices/clipserver/ClipServerSettings.h"

#include "platform/registry/RegistryStore.h"

namespace orvia::clipserver {

namespace {

constexpr int32_t kShortFormat = 4;
constexpr int32_t kLongFormat = 8;
constexpr int kHighestPort = 65535;

QString SectionName()
{
    return QString::fromLatin1(kSettingsSection);
}

QString FlagName(ClipServerFlag flag)
{
    switch (flag) {
    case ClipServerFlag::Browser: return QStringLiteral("Enable Browser");
    case ClipServerFlag::DdrEnabled: return QStringLiteral("Enable DDR");
    case ClipServerFlag::PlaylistMode: return QStringLiteral("Playlist Mode");
    case ClipServerFlag::DualChannel: return QStringLiteral("Dual Channel");
    case ClipServerFlag::TimecodeWait: return QStringLiteral("Timecode Wait");
    case ClipServerFlag::Logging: return QStringLiteral("Logging");
    }
    return {};
}

// Waiting for time code is on until the operator turns it off.
int FlagDefault(ClipServerFlag flag)
{
    return flag == ClipServerFlag::TimecodeWait ? 1 : 0;
}

QString HostName(ClipServerPart part)
{
    return part == ClipServerPart::Stills ? QStringLiteral("Still Host") : QStringLiteral("DDR Host");
}

QString FormatName(ClipServerPart part)
{
    return part == ClipServerPart::Stills ? QStringLiteral("Still Digits") : QStringLiteral("DDR Digits");
}

} // namespace

QString ReadHostSetting(ClipServerPart part)
{
    return orvia::ServiceOrDefault<CRegistryStore>().GetProfileString(SectionName(), HostName(part));
}

void WriteHostSetting(ClipServerPart part, const QString& host)
{
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileString(SectionName(), HostName(part), host);
}

bool ReadFlagSetting(ClipServerFlag flag)
{
    return orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(SectionName(), FlagName(flag), FlagDefault(flag)) != 0;
}

void WriteFlagSetting(ClipServerFlag flag, bool on)
{
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(SectionName(), FlagName(flag), on ? 1 : 0);
}

int32_t ReadFormatLength(ClipServerPart part)
{
    const int stored = orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(SectionName(), FormatName(part), kShortFormat);
    return stored == kLongFormat ? kLongFormat : kShortFormat;
}

void WriteFormatLength(ClipServerPart part, int32_t digits)
{
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(SectionName(), FormatName(part),
                                               digits == kLongFormat ? kLongFormat : kShortFormat);
}

uint16_t ReadPortSetting(uint16_t fallback)
{
    const int stored = orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(SectionName(), QStringLiteral("Port"), 0);
    if (stored < 1 || stored > kHighestPort)
        return fallback;
    return static_cast<uint16_t>(stored);
}

} // namespace orvia::clipserver
