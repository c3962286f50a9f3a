#pragma once

// CBoardPlayerInterface: the board clip player's interface object, the
// part of the player the device keeps: the player's last error text. This
// system never connects to a player, so no playback graph is ever built
// and nothing plays through it.

#include <QString>

#include <mutex>

namespace orvia::devices {

class CBoardPlayerInterface
{
public:
    QString GetLastError() const;
    void SetLastError(const QString& text);

private:
    mutable std::mutex m_lock; // guards m_lastError: clips ask from their play threads
    QString m_lastError;
};

} // namespace orvia::devices
