#pragma once

// What a client socket tells its owner: the connection is up, or the peer
// closed it. Both come on the thread the socket lives on.

namespace orvia::plugins {

class IClientSocketOwner
{
public:
    virtual ~IClientSocketOwner() = default;
    // The connection has been established.
    virtual void OnSocketConnected() = 0;
    // The peer closed the connection.
    virtual void OnSocketClosed() = 0;
};

} // namespace orvia::plugins
