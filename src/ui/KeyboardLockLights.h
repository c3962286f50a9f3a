#pragma once

// CKeyboardLockLights: the keyboards' lock states read from the lights the
// kernel keeps for them (each keyboard's "<device>::capslock" and
// "<device>::numlock" entries under the lights folder, whose "brightness"
// is above 0 while the lock is on). A lock counts as on while any keyboard
// shows it; without such lights (no keyboard, no access) both are off.
// Any thread.

#include "ui/ports/KeyboardLocks.h"

#include <QString>

namespace orvia::ui {

class CKeyboardLockLights : public IKeyboardLocks
{
public:
    explicit CKeyboardLockLights(QString folder = QStringLiteral("/sys/class/leds"));
    bool IsCapsLockOn() const override { return IsLit(QStringLiteral("::capslock")); }
    bool IsNumLockOn() const override { return IsLit(QStringLiteral("::numlock")); }

private:
    bool IsLit(const QString& suffix) const;

    QString m_folder;
};

} // namespace orvia::ui
