#include "ui/XKeyboardState.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <memory>

namespace orvia::ui {

namespace {

// The NumLock key's code on the evdev key codes X servers use.
constexpr uint8_t kXNumLockKeycode = 77;
constexpr int kXKeymapBits = 256;

QNativeInterface::QX11Application* XKeyboardNative()
{
    return qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
}

xcb_connection_t* XKeyboardConnection()
{
    QNativeInterface::QX11Application* x11 = XKeyboardNative();
    return x11 ? x11->connection() : nullptr;
}

// The real modifier NumLock is bound to on every common keymap.
constexpr unsigned int kXNumLockMask = Mod2Mask;

} // namespace

bool XKeyboardState::Available()
{
    return XKeyboardConnection() != nullptr;
}

int32_t XKeyboardState::ReleaseHeldKeys(const std::function<void(uint32_t keycode)>& onReleased)
{
    xcb_connection_t* connection = XKeyboardConnection();
    if (!connection)
        return 0;
    std::unique_ptr<xcb_query_keymap_reply_t, decltype(&std::free)> keymap(
        xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr), &std::free);
    if (!keymap)
        return 0;
    int32_t released = 0;
    for (int code = 1; code < kXKeymapBits; ++code) {
        const bool down = (keymap->keys[code / 8] >> (code % 8)) & 1;
        if (!down || code == kXNumLockKeycode)
            continue;
        xcb_test_fake_input(connection, XCB_KEY_RELEASE, static_cast<uint8_t>(code), XCB_CURRENT_TIME, XCB_NONE, 0, 0,
                            0);
        if (onReleased)
            onReleased(static_cast<uint32_t>(code));
        ++released;
    }
    xcb_flush(connection);
    return released;
}

bool XKeyboardState::LockNumLock()
{
    QNativeInterface::QX11Application* x11 = XKeyboardNative();
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return false;
    int opcode = 0;
    int event = 0;
    int error = 0;
    int major = XkbMajorVersion;
    int minor = XkbMinorVersion;
    if (!XkbQueryExtension(display, &opcode, &event, &error, &major, &minor))
        return false;
    XkbStateRec state{};
    if (XkbGetState(display, XkbUseCoreKbd, &state) != Success || (state.locked_mods & kXNumLockMask) != 0)
        return false;
    XkbLockModifiers(display, XkbUseCoreKbd, kXNumLockMask, kXNumLockMask);
    XFlush(display);
    return true;
}

} // namespace orvia::ui
