// Fuzz target: the remote interface's settings texts that decide which peers
// may connect and how a serial line runs: "Telnet Allowed Hosts"
// (HostFilter), "Telnet Allowed Users" (TelnetUserFilter) and a serial
// port's text "%d,%c,%d,%f,%c" (SerialSettings::Parse and Apply), all in
// src/remote/.
//
// Input: the hosts text, a NUL, the users text, a NUL, the port text, a NUL,
// then a peer: a family byte (even: IPv4, odd: IPv6) and its address bytes.
//
// Checked besides crashes:
// - every entry of the hosts text is either read as an address, which the
//   filter then allows (an IPv4 address in IPv6 form as both), or listed as
//   rejected, never both; a peer that no entry names is allowed only when
//   it is loopback; a peer of any other family never is;
// - every entry of the users text that is a uid number below the largest
//   is allowed; the program's own user always is; a rejected entry is
//   neither such a number nor the name of a user of this machine;
// - a port text read gives a parity of 0 to 4, stop bits of 0 to 2 and a
//   flow of none, hardware or XON/XOFF; one refused gives a diagnostic;
//   Apply accepts only a baud rate of the table and 5 to 8 data bits.

#include "FuzzSupport.h"

#include "remote/HostFilter.h"
#include "remote/SerialSettings.h"
#include "remote/TelnetUserFilter.h"

#include <arpa/inet.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

using orvia::fuzz::Fail;

namespace {

// The entries of a setting as the filters cut it.
std::vector<std::string> Entries(std::string_view text)
{
    std::vector<std::string> entries;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find_first_of(",; \t", at);
        const std::string entry(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        at = end == std::string_view::npos ? text.size() : end + 1;
        if (!entry.empty())
            entries.push_back(entry);
    }
    return entries;
}

std::string_view NextText(std::string_view& rest)
{
    const size_t end = rest.find('\0');
    const std::string_view text = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return text;
}

bool Rejected(const std::vector<std::string>& rejected, const std::string& entry)
{
    return std::find(rejected.begin(), rejected.end(), entry) != rejected.end();
}

sockaddr_storage V4Peer(const in_addr& address)
{
    sockaddr_storage peer {};
    auto& v4 = reinterpret_cast<sockaddr_in&>(peer);
    v4.sin_family = AF_INET;
    v4.sin_addr = address;
    return peer;
}

sockaddr_storage V6Peer(const in6_addr& address)
{
    sockaddr_storage peer {};
    auto& v6 = reinterpret_cast<sockaddr_in6&>(peer);
    v6.sin6_family = AF_INET6;
    v6.sin6_addr = address;
    return peer;
}

void CheckHosts(std::string_view text, std::string_view peerBytes)
{
    const HostFilter filter(text);
    std::vector<in_addr> v4s;
    std::vector<in6_addr> v6s;
    for (const std::string& entry : Entries(text)) {
        in_addr v4 {};
        in6_addr v6 {};
        const bool isV4 = inet_pton(AF_INET, entry.c_str(), &v4) == 1;
        const bool isV6 = !isV4 && inet_pton(AF_INET6, entry.c_str(), &v6) == 1;
        if ((isV4 || isV6) == Rejected(filter.Rejected(), entry))
            Fail("the hosts entry \"%s\" is %s", entry.c_str(), isV4 || isV6 ? "an address and rejected" : "not rejected");
        if (isV4) {
            v4s.push_back(v4);
            if (!filter.Allows(V4Peer(v4)))
                Fail("the allowed host %s is refused", entry.c_str());
        }
        if (isV6) {
            v6s.push_back(v6);
            if (!filter.Allows(V6Peer(v6)))
                Fail("the allowed host %s is refused", entry.c_str());
            // ::ffff:a.b.c.d names the IPv4 peer a.b.c.d too.
            if (IN6_IS_ADDR_V4MAPPED(&v6)) {
                in_addr mapped {};
                std::memcpy(&mapped.s_addr, v6.s6_addr + 12, 4);
                v4s.push_back(mapped);
                if (!filter.Allows(V4Peer(mapped)))
                    Fail("the IPv4 peer of the allowed host %s is refused", entry.c_str());
            }
        }
    }

    if (peerBytes.empty())
        return;
    const bool v6Peer = (static_cast<uint8_t>(peerBytes[0]) & 1) != 0;
    peerBytes.remove_prefix(1);
    sockaddr_storage peer {};
    bool named = false;
    if (v6Peer) {
        in6_addr address {};
        std::memcpy(&address, peerBytes.data(), std::min(peerBytes.size(), sizeof address));
        peer = V6Peer(address);
        for (const in6_addr& allowed : v6s)
            named = named || std::memcmp(&allowed, &address, sizeof address) == 0;
        // The IPv6 peer ::ffff:a.b.c.d is the IPv4 peer a.b.c.d.
        if (IN6_IS_ADDR_V4MAPPED(&address)) {
            for (const in_addr& allowed : v4s)
                named = named || std::memcmp(&allowed, address.s6_addr + 12, 4) == 0;
        }
    } else {
        in_addr address {};
        std::memcpy(&address, peerBytes.data(), std::min(peerBytes.size(), sizeof address));
        peer = V4Peer(address);
        for (const in_addr& allowed : v4s)
            named = named || allowed.s_addr == address.s_addr;
    }
    if (filter.Allows(peer) && !named && !HostFilter::IsLoopback(peer))
        Fail("the peer %s is allowed, though no entry names it and it is not loopback",
             HostFilter::AddressText(peer).c_str());
    if (HostFilter::IsLoopback(peer) && !filter.Allows(peer))
        Fail("the loopback peer %s is refused", HostFilter::AddressText(peer).c_str());

    sockaddr_storage other {};
    other.ss_family = AF_UNIX;
    if (filter.Allows(other) || HostFilter::IsLoopback(other))
        Fail("a peer that is neither IPv4 nor IPv6 is allowed");
}

void CheckUsers(std::string_view text)
{
    const TelnetUserFilter filter(text);
    if (!filter.Allows(::geteuid()))
        Fail("the program's own user is refused");
    for (const std::string& entry : Entries(text)) {
        const bool digits =
            std::all_of(entry.begin(), entry.end(), [](char c) { return c >= '0' && c <= '9'; });
        const bool rejected = Rejected(filter.Rejected(), entry);
        if (digits && entry.size() < 10) {
            const unsigned long value = std::stoul(entry);
            if (value < static_cast<unsigned long>(static_cast<uid_t>(-1)) &&
                (rejected || !filter.Allows(static_cast<uid_t>(value))))
                Fail("the uid entry \"%s\" is not allowed", entry.c_str());
        }
        if (rejected && !digits && ::getpwnam(entry.c_str()) != nullptr)
            Fail("the user \"%s\" of this machine is rejected", entry.c_str());
    }
}

void CheckPort(std::string_view text)
{
    std::string diagnostic;
    const std::optional<SerialSettings> settings = SerialSettings::Parse(text, &diagnostic);
    if (!settings) {
        if (diagnostic.empty())
            Fail("a refused port text gives no diagnostic");
        return;
    }
    if (settings->parity < 0 || settings->parity > 4 || settings->stopBits < 0 || settings->stopBits > 2 ||
        (settings->flow != SerialSettings::kFlowNone && settings->flow != SerialSettings::kFlowHardware &&
         settings->flow != SerialSettings::kFlowXonXoff))
        Fail("a port text read as parity %d, stop bits %d, flow %d", settings->parity, settings->stopBits,
             settings->flow);
    termios tio {};
    const bool applied = settings->Apply(tio);
    static constexpr int32_t kBauds[] = {110, 300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600,
                                         115200, 230400, 460800, 921600};
    const bool known = std::find(std::begin(kBauds), std::end(kBauds), settings->baud) != std::end(kBauds);
    if (applied != (known && settings->dataBits >= 5 && settings->dataBits <= 8))
        Fail("Apply answered %d for %d baud and %d data bits", applied, settings->baud, settings->dataBits);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const std::string_view hosts = NextText(rest);
    const std::string_view users = NextText(rest);
    const std::string_view port = NextText(rest);
    CheckHosts(hosts, rest);
    CheckUsers(users);
    CheckPort(port);
    return 0;
}
