#include "remote/SerialSettings.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace {

struct BaudEntry
{
    int32_t baud;
    speed_t speed;
};

// Baud rates, not command ids.
constexpr BaudEntry kBauds[] = {
    {110, B110},       {300, B300},       {600, B600},       {1200, B1200},     {2400, B2400},
    {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600}, // not a command id
    {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
};

std::optional<speed_t> SpeedOf(int32_t baud)
{
    for (const BaudEntry& entry : kBauds)
        if (entry.baud == baud)
            return entry.speed;
    return std::nullopt;
}

int32_t ParityCode(char letter)
{
    switch (std::tolower(static_cast<unsigned char>(letter))) {
    case 'n': return 0;
    case 'o': return 1;
    case 'e': return 2;
    case 'm': return 3;
    case 's': return 4;
    default: return -1;
    }
}

} // namespace

std::optional<SerialSettings> SerialSettings::Parse(std::string_view text, std::string* diagnostic)
{
    const std::string copy(text);
    int baud = 0;
    char parity = 0;
    int dataBits = 0;
    float stopBits = 0;
    char flow = ' ';
    const int read = std::sscanf(copy.c_str(), "%d,%c,%d,%f,%c", &baud, &parity, &dataBits, &stopBits, &flow);
    SerialSettings settings;
    settings.baud = baud;
    settings.parity = ParityCode(parity);
    settings.dataBits = dataBits;
    settings.stopBits = stopBits == 1.0f ? 0 : stopBits == 1.5f ? 1 : stopBits == 2.0f ? 2 : -1;
    settings.flowLetter = read >= 5 ? flow : ' ';
    const char flowLower = static_cast<char>(std::tolower(static_cast<unsigned char>(settings.flowLetter)));
    settings.flow = flowLower == ' ' ? kFlowNone : flowLower == 'p' ? kFlowHardware : flowLower == 'x' ? kFlowXonXoff : -1;
    if (read < 4 || settings.parity < 0 || settings.stopBits < 0 || settings.flow < 0) {
        if (diagnostic) {
            char line[200];
            std::snprintf(line, sizeof line,
                          "%d: Failed to convert registry key: <%s>, parity=%c, stopbits=%f, cFlowCtrl=%c\n", 555,
                          copy.c_str(), parity ? parity : ' ', static_cast<double>(stopBits), settings.flowLetter);
            *diagnostic = line;
        }
        return std::nullopt;
    }
    return settings;
}

SerialSettings SerialSettings::Keypad()
{
    SerialSettings settings;
    settings.baud = 19200;
    return settings;
}

bool SerialSettings::Apply(termios& tio) const
{
    const std::optional<speed_t> speed = SpeedOf(baud);
    if (!speed || dataBits < 5 || dataBits > 8)
        return false;
    cfmakeraw(&tio);
    cfsetispeed(&tio, *speed);
    cfsetospeed(&tio, *speed);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS | CMSPAR);
    tio.c_cflag |= CREAD | CLOCAL;
    static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
    tio.c_cflag |= kSizes[dataBits - 5];
    switch (parity) {
    case 1: tio.c_cflag |= PARENB | PARODD; break;
    case 2: tio.c_cflag |= PARENB; break;
    case 3: tio.c_cflag |= PARENB | PARODD | CMSPAR; break;
    case 4: tio.c_cflag |= PARENB | CMSPAR; break;
    default: break;
    }
    if (parity != 0)
        tio.c_iflag |= INPCK;
    if (stopBits != 0)
        tio.c_cflag |= CSTOPB;
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    if (flow == kFlowXonXoff) {
        tio.c_iflag |= IXON | IXOFF;
        tio.c_cc[VSTART] = 0x11;
        tio.c_cc[VSTOP] = 0x13;
    }
    if (flow == kFlowHardware)
        tio.c_cflag |= CRTSCTS;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    return true;
}
