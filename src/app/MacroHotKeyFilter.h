#pragma once

// CMacroHotKeyFilter: the macro hot keys on the program's windows. It holds
// the shot box's registrations (identifier and key) and, installed on the
// application, sees every key press of the user-interface thread: a press
// of a registered key runs its macro through the shot box (OnHotKey) and
// goes no further. Presses while a modal dialog is up (the short-cuts
// dialog's key field among them) are left alone; keys typed into other
// programs never reach it.
//
// A key is in use when another identifier holds it or a shortcut key of the
// main window (the shortcut table `shortcuts` gives) does. Installed after
// the transition hot keys' filter, so that a transition hot key of a scene
// on air is seen first and takes its press.
//
// User-interface thread only.

#include "macros/ports/MacroHotKeyKeys.h"
#include "ui/accel/AcceleratorWindow.h"

#include <QObject>

#include <functional>
#include <map>
#include <vector>

class QKeyEvent;

namespace orvia {

class CMacroHotKeyFilter : public QObject, public macros::IMacroHotKeyKeys
{
public:
    using ShortcutTable = std::function<std::vector<ui::AccelTableEntry>()>;

    explicit CMacroHotKeyFilter(ShortcutTable shortcuts = {});

    // ---- macros::IMacroHotKeyKeys ----
    Registration RegisterMacroHotKey(int32_t id, uint32_t hotKey) override;
    void UnregisterMacroHotKey(int32_t id) override;

    // The hot-key value of a press (0 for a modifier or a key without a code).
    static uint32_t HotKeyOfPress(const QKeyEvent& event);
    // True when a macro's key was pressed (whatever the macro answered).
    bool HandleKeyPress(const QKeyEvent& event);
    int32_t GetRunCount() const { return m_runs; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsShortcutKey(uint32_t hotKey) const;

    ShortcutTable m_shortcuts;
    std::map<int32_t, uint32_t> m_keys;
    int32_t m_runs = 0;
};

} // namespace orvia
