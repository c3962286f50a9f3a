#pragma once

// NetworkTransitionPeers: the machines this machine trades network
// transitions with, the "Preference" value "NETWORK TRANSITIONS PEERS": IP
// addresses and subnets ("10.0.0.5", "10.0.1.0/24", "fd00::/8") separated
// by commas, semicolons or blanks. This machine itself (loopback and its own
// addresses) is always allowed; with any other address no connection is
// kept and no message taken.

#include <QHostAddress>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace orvia::transitions {

class NetworkTransitionPeers
{
public:
    NetworkTransitionPeers() = default;
    // The entries of a text; the ones that are no address or subnet are
    // left out (see InvalidEntries).
    explicit NetworkTransitionPeers(const QString& text);

    static NetworkTransitionPeers Load();
    void Save() const;

    // Whether the list names the address (loopback always allowed).
    bool Allows(const QHostAddress& address) const;
    const QString& Text() const { return m_text; }
    // The entries of the text that are no address or subnet.
    static QStringList InvalidEntries(const QString& text);

private:
    QString m_text;
    std::vector<std::pair<QHostAddress, int>> m_subnets;
};

} // namespace orvia::transitions
