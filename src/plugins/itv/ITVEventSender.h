#pragma once

// CITVEventSender: delivers one interactive-TV send block to its target,
// one text per TCP connection, in the order opening text, package text,
// closing text (an empty text is left out). Each text goes out followed by
// one zero byte; then the sending direction is shut down, the connection
// closed and, while a text remains, a new connection to the same address
// and port carries the next one. A new block replaces the one still going
// out. The address is the numeric one configured for the event; what the
// target sends back is never read.
//
// Lives on the user-interface thread, whose event loop carries the
// sockets' notifications.

#include "plugins/itv/ClientSocket.h"
#include "plugins/itv/ClientSocketOwner.h"
#include "scene/ports/ITVEventViewAccess.h"

#include <memory>
#include <vector>

namespace orvia::plugins {

class CITVEventSender : public IClientSocketOwner
{
public:
    CITVEventSender() = default;
    ~CITVEventSender() override;
    CITVEventSender(const CITVEventSender&) = delete;
    CITVEventSender& operator=(const CITVEventSender&) = delete;

    // Takes `block` as the pending send and connects to its target; false
    // (nothing sent) for an address or port that is no target.
    bool Send(const ITVMessageBlock& block);

    void OnSocketConnected() override;
    // The target closing first changes nothing: the next text, if any, is
    // already on its way.
    void OnSocketClosed() override {}

private:
    bool ConnectNext();
    // Takes the next text to send (emptied in the pending block); false when none remains.
    bool TakeNextText(std::string* text);
    bool TextRemains() const;
    void RetireSocket();

    ITVMessageBlock m_pending;
    uint16_t m_port = 0;
    std::unique_ptr<CClientSocket> m_socket;
    // Sockets closed by us whose last bytes may still be going out.
    std::vector<std::unique_ptr<CClientSocket>> m_closing;
};

// The decimal port of a send block; false for anything but 1 to 65535.
bool ParseITVTargetPort(const std::string& text, uint16_t* port);

} // namespace orvia::plugins
