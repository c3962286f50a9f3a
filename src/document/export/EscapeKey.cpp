#include "document/export/EscapeKey.h"

#include <QByteArray>
#include <QtGlobal>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <mutex>

namespace orvia {

namespace {

// The export's own connection to the X server, opened on first use and kept
// for the process.
Display* EscapeKeyDisplay()
{
    static std::once_flag opened;
    static Display* display = nullptr;
    std::call_once(opened, [] {
        // The program draws on the X server unless another platform is asked for.
        const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
        if (!qEnvironmentVariableIsEmpty("DISPLAY") && (platform.isEmpty() || platform.startsWith("xcb")))
            display = XOpenDisplay(nullptr);
    });
    return display;
}

} // namespace

bool IsEscapeKeyDown()
{
    Display* display = EscapeKeyDisplay();
    if (!display)
        return false;
    char keys[32] = {};
    XQueryKeymap(display, keys);
    const KeyCode code = XKeysymToKeycode(display, XK_Escape);
    return code != 0 && (keys[code / 8] & (1 << (code % 8))) != 0;
}

} // namespace orvia
