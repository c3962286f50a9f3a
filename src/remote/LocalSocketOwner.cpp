#include "remote/LocalSocketOwner.h"

#include <netinet/in.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr const char* kSocketTables[] = {"/proc/net/tcp", "/proc/net/tcp6"};
// Fields of a table line: "sl local_address rem_address st tx:rx tr:when
// retrnsmt uid ...".
constexpr int kSocketUidField = 7;
// A socket in TIME_WAIT is the kernel's alone: the table shows uid 0 for it.
constexpr const char* kSocketTimeWait = "06";
constexpr size_t kHexDigitsOfV4 = 8;
constexpr size_t kHexDigitsOfV6 = 32;
constexpr size_t kHexDigitsOfWord = 8;

// An address and port in one form for both families.
struct SocketEndpoint
{
    std::array<uint8_t, 16> address {};
    uint16_t port = 0;
    bool operator==(const SocketEndpoint&) const = default;
};

SocketEndpoint EndpointOfV4(const void* v4Bytes, uint16_t port)
{
    SocketEndpoint endpoint;
    endpoint.address[10] = 0xFF;
    endpoint.address[11] = 0xFF;
    std::memcpy(endpoint.address.data() + 12, v4Bytes, 4);
    endpoint.port = port;
    return endpoint;
}

std::optional<SocketEndpoint> EndpointOfAddress(const sockaddr_storage& storage)
{
    if (storage.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(storage);
        return EndpointOfV4(&v4.sin_addr, ntohs(v4.sin_port));
    }
    if (storage.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(storage);
        SocketEndpoint endpoint;
        std::memcpy(endpoint.address.data(), &v6.sin6_addr, 16);
        endpoint.port = ntohs(v6.sin6_port);
        return endpoint;
    }
    return std::nullopt;
}

bool ReadHexWord(const std::string& text, size_t at, size_t digits, uint32_t* value)
{
    uint32_t result = 0;
    for (size_t i = at; i < at + digits; ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0)
            return false;
        result = result << 4 | static_cast<uint32_t>(digit);
    }
    *value = result;
    return true;
}

// "0100007F:0017" or 32 hexadecimal digits and a port. The kernel prints
// each 32-bit word of the address as the number it is in memory, so the
// words are put back in memory as numbers of this machine's byte order.
std::optional<SocketEndpoint> EndpointOfTableText(const std::string& text)
{
    const size_t colon = text.find(':');
    if (colon == std::string::npos || text.size() - colon - 1 != 4)
        return std::nullopt;
    uint32_t port = 0;
    if (!ReadHexWord(text, colon + 1, 4, &port))
        return std::nullopt;
    if (colon == kHexDigitsOfV4) {
        uint32_t word = 0;
        if (!ReadHexWord(text, 0, kHexDigitsOfV4, &word))
            return std::nullopt;
        return EndpointOfV4(&word, static_cast<uint16_t>(port));
    }
    if (colon != kHexDigitsOfV6)
        return std::nullopt;
    SocketEndpoint endpoint;
    for (size_t i = 0; i < kHexDigitsOfV6 / kHexDigitsOfWord; ++i) {
        uint32_t word = 0;
        if (!ReadHexWord(text, i * kHexDigitsOfWord, kHexDigitsOfWord, &word))
            return std::nullopt;
        std::memcpy(endpoint.address.data() + 4 * i, &word, 4);
    }
    endpoint.port = static_cast<uint16_t>(port);
    return endpoint;
}

} // namespace

std::optional<uid_t> LocalSocketOwner::Find(const sockaddr_storage& peer, const sockaddr_storage& local)
{
    const std::optional<SocketEndpoint> wantedOwn = EndpointOfAddress(peer);
    const std::optional<SocketEndpoint> wantedRemote = EndpointOfAddress(local);
    if (!wantedOwn || !wantedRemote)
        return std::nullopt;
    for (const char* table : kSocketTables) {
        std::ifstream file(table);
        std::string line;
        std::getline(file, line); // the heading
        while (std::getline(file, line)) {
            std::istringstream fields(line);
            std::string slot, own, remote, field;
            if (!(fields >> slot >> own >> remote))
                continue;
            const std::optional<SocketEndpoint> ownEnd = EndpointOfTableText(own);
            if (!ownEnd || !(*ownEnd == *wantedOwn))
                continue;
            const std::optional<SocketEndpoint> remoteEnd = EndpointOfTableText(remote);
            if (!remoteEnd || !(*remoteEnd == *wantedRemote))
                continue;
            std::string state;
            if (!(fields >> state) || state == kSocketTimeWait)
                continue;
            for (int i = 4; i < kSocketUidField && (fields >> field); ++i) {
            }
            unsigned long uid = 0;
            if (fields >> uid)
                return static_cast<uid_t>(uid);
        }
    }
    return std::nullopt;
}
