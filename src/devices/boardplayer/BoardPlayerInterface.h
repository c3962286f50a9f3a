#pragma once

// CBoardPlayerInterface: the board clip player's interface object, the
// part of the player the device keeps: the player's last error text. This
// system never connects to a player, so no playback graph is ever built
// and nothing plays through it.

#include "platform/threads/Guarded.h"

#include <QString>

namespace orvia::devices {

class CBoardPlayerInterface
{
public:
    QString GetLastError() const;
    void SetLastError(const QString& text);

private:
    Guarded<QString> m_lastError; // clips ask from their play threads
};

} // namespace orvia::devices
