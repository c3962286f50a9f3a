#include "remote/HostFilter.h"

#include <arpa/inet.h>

#include <cstring>

namespace {

bool IsLoopback4(const in_addr& address)
{
    return (ntohl(address.s_addr) >> 24) == 127;
}

// An IPv4 address carried in an IPv6 one (::ffff:a.b.c.d).
bool MappedV4(const in6_addr& address, in_addr& v4)
{
    if (!IN6_IS_ADDR_V4MAPPED(&address))
        return false;
    std::memcpy(&v4.s_addr, address.s6_addr + 12, 4);
    return true;
}

} // namespace

HostFilter::HostFilter(std::string_view allowedHosts)
{
    size_t at = 0;
    while (at < allowedHosts.size()) {
        const size_t end = allowedHosts.find_first_of(",; \t", at);
        const std::string host(allowedHosts.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        at = end == std::string_view::npos ? allowedHosts.size() : end + 1;
        if (host.empty())
            continue;
        in_addr v4 {};
        in6_addr v6 {};
        if (inet_pton(AF_INET, host.c_str(), &v4) == 1) {
            m_v4.push_back(v4);
        } else if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) {
            // A peer at ::ffff:a.b.c.d is checked as the IPv4 peer a.b.c.d,
            // so such an entry allows that IPv4 address.
            if (MappedV4(v6, v4))
                m_v4.push_back(v4);
            else
                m_v6.push_back(v6);
        } else {
            m_rejected.push_back(host);
        }
    }
}

bool HostFilter::Allows(const sockaddr_storage& address) const
{
    in_addr v4 {};
    bool isV4 = false;
    if (address.ss_family == AF_INET) {
        v4 = reinterpret_cast<const sockaddr_in&>(address).sin_addr;
        isV4 = true;
    } else if (address.ss_family == AF_INET6) {
        const in6_addr& v6 = reinterpret_cast<const sockaddr_in6&>(address).sin6_addr;
        if (MappedV4(v6, v4)) {
            isV4 = true;
        } else {
            if (IN6_IS_ADDR_LOOPBACK(&v6))
                return true;
            for (const in6_addr& allowed : m_v6)
                if (std::memcmp(&allowed, &v6, sizeof v6) == 0)
                    return true;
            return false;
        }
    }
    if (!isV4)
        return false;
    if (IsLoopback4(v4))
        return true;
    for (const in_addr& allowed : m_v4)
        if (allowed.s_addr == v4.s_addr)
            return true;
    return false;
}

bool HostFilter::IsLoopback(const sockaddr_storage& address)
{
    if (address.ss_family == AF_INET)
        return IsLoopback4(reinterpret_cast<const sockaddr_in&>(address).sin_addr);
    if (address.ss_family != AF_INET6)
        return false;
    const in6_addr& v6 = reinterpret_cast<const sockaddr_in6&>(address).sin6_addr;
    in_addr v4 {};
    return IN6_IS_ADDR_LOOPBACK(&v6) || (MappedV4(v6, v4) && IsLoopback4(v4));
}

std::string HostFilter::AddressText(const sockaddr_storage& address)
{
    char text[INET6_ADDRSTRLEN] = "Unknown";
    if (address.ss_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof text);
    else if (address.ss_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(address).sin6_addr, text, sizeof text);
    return text;
}
