#pragma once

// The clip server connection's own settings, kept between runs in the
// settings section "Quelta" (the connection classes read them each time
// they need one, so a change applies to the next call of every object):
// the still store's and the DDR's host names and options, the number
// formats of still and event numbers, and the server's TCP port.

#include <QString>

#include <cstdint>

namespace orvia::clipserver {

inline constexpr const char* kSettingsSection = "Quelta";
// The server's port when the setting "Port" is not there.
inline constexpr uint16_t kDefaultPort = 5680;

enum class ClipServerFlag
{
    Browser,
    DdrEnabled,
    PlaylistMode,
    DualChannel,
    TimecodeWait,
    Logging,
};

enum class ClipServerPart
{
    Stills,
    Ddr,
};

QString ReadHostSetting(ClipServerPart part);
void WriteHostSetting(ClipServerPart part, const QString& host);
bool ReadFlagSetting(ClipServerFlag flag);
void WriteFlagSetting(ClipServerFlag flag, bool on);
// 4 or 8 digits.
int32_t ReadFormatLength(ClipServerPart part);
void WriteFormatLength(ClipServerPart part, int32_t digits);
// The port of the setting "Port", else `fallback`; a stored value outside
// 1 to 65535 counts as not there.
uint16_t ReadPortSetting(uint16_t fallback);

} // namespace orvia::clipserver
