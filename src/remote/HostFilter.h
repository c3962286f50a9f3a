#pragma once

// HostFilter: which peers may open a telnet session. Loopback peers always
// may; other peers only when the "Telnet Allowed Hosts" setting lists their
// address (IPv4 or IPv6 text, separated by commas, semicolons or blanks).

#include <netinet/in.h>
#include <sys/socket.h>

#include <string>
#include <string_view>
#include <vector>

class HostFilter
{
public:
    HostFilter() = default;
    explicit HostFilter(std::string_view allowedHosts);

    // Whether the peer at `address` may connect.
    bool Allows(const sockaddr_storage& address) const;
    // Whether the address is loopback (127.0.0.0/8, ::1 or ::ffff:127.x.y.z).
    static bool IsLoopback(const sockaddr_storage& address);
    // The peer's address as text.
    static std::string AddressText(const sockaddr_storage& address);
    // The addresses of the setting that could not be read (logged by the caller).
    const std::vector<std::string>& Rejected() const { return m_rejected; }

private:
    std::vector<in_addr> m_v4;
    std::vector<in6_addr> m_v6;
    std::vector<std::string> m_rejected;
};
