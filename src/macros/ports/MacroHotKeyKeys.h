#pragma once

// IMacroHotKeyKeys: the program's macro hot keys. The shot box registers
// each macro's key (a hot-key value of MacroHotKeys.h: the virtual key in
// bits 0-7, 0x10000 Shift, 0x20000 Ctrl, 0x40000 Alt) under the entry's
// identifier; a press of a registered key in any of the program's windows
// runs the macro through the shot box (CMacroShotBox::OnHotKey). Keys typed
// into other programs never reach it.
//
// A key another macro, or a shortcut key of the main window holds, is in
// use. A transition hot key of a scene on air takes its press before any
// macro sees it.
//
// Implemented by: src/app/MacroHotKeyFilter.h (CMacroHotKeyFilter).

#include <cstdint>

namespace orvia::macros {

class IMacroHotKeyKeys
{
public:
    enum class Registration { Registered, InUse };

    virtual ~IMacroHotKeyKeys() = default;
    // Registers (or moves) the identifier's key.
    virtual Registration RegisterMacroHotKey(int32_t id, uint32_t hotKey) = 0;
    virtual void UnregisterMacroHotKey(int32_t id) = 0;
};

} // namespace orvia::macros
