#pragma once

// LocalSocketOwner: the user that owns the other end of a TCP connection
// when that end is a socket of this machine: the kernel's socket tables
// (/proc/net/tcp and /proc/net/tcp6) list every local TCP socket with its
// two addresses and the uid of its owner. The other end of an accepted
// connection is the entry whose own address is the peer's and whose remote
// address is the accepted socket's own. IPv4 addresses are compared in
// their IPv6 form (::ffff:a.b.c.d), so a client of either family is found
// whichever family the listening socket has.

#include <sys/socket.h>
#include <sys/types.h>

#include <optional>

class LocalSocketOwner
{
public:
    // The owner of the socket at `peer` connected to `local`; none when no
    // socket of this machine (of this network namespace) is that end.
    static std::optional<uid_t> Find(const sockaddr_storage& peer, const sockaddr_storage& local);
};
