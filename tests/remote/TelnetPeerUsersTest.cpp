// Who a telnet client of this machine is: the owner of the client's socket
// as the kernel's socket tables say, for clients of either address family
// reaching listeners of either family, and the users "Telnet Allowed Users"
// lets in besides Orvia's own.

#include "remote/LocalSocketOwner.h"
#include "remote/TelnetUserFilter.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

namespace orvia::test::peerusers {

namespace {

struct Address
{
    sockaddr_storage storage {};
    socklen_t length = 0;
};

Address Loopback(int family, const char* text)
{
    Address address;
    if (family == AF_INET) {
        auto& v4 = reinterpret_cast<sockaddr_in&>(address.storage);
        v4.sin_family = AF_INET;
        inet_pton(AF_INET, text, &v4.sin_addr);
        address.length = sizeof v4;
    } else {
        auto& v6 = reinterpret_cast<sockaddr_in6&>(address.storage);
        v6.sin6_family = AF_INET6;
        inet_pton(AF_INET6, text, &v6.sin6_addr);
        address.length = sizeof v6;
    }
    return address;
}

// A listener, a client connected to it and the accepted end, closed with it.
struct Connection
{
    int listener = -1;
    int client = -1;
    int accepted = -1;
    Address peer;  // the client's end, as accept gives it
    Address local; // the accepted socket's own end
    ~Connection()
    {
        for (int fd : {accepted, client, listener})
            if (fd >= 0)
                ::close(fd);
    }
};

// Listens on `listenAt` and connects from a socket of `clientFamily` to
// `connectTo` on the listener's port; false when this machine has no such
// address (no IPv6 loopback, say).
bool Connect(Connection& c, const Address& listenAt, int clientFamily, Address connectTo)
{
    c.listener = ::socket(listenAt.storage.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (c.listener < 0 || ::bind(c.listener, reinterpret_cast<const sockaddr*>(&listenAt.storage), listenAt.length) != 0 ||
        ::listen(c.listener, 1) != 0)
        return false;
    Address bound;
    bound.length = sizeof bound.storage;
    ::getsockname(c.listener, reinterpret_cast<sockaddr*>(&bound.storage), &bound.length);
    const uint16_t port = reinterpret_cast<sockaddr_in&>(bound.storage).sin_port; // same place in both families
    if (connectTo.storage.ss_family == AF_INET)
        reinterpret_cast<sockaddr_in&>(connectTo.storage).sin_port = port;
    else
        reinterpret_cast<sockaddr_in6&>(connectTo.storage).sin6_port = port;
    c.client = ::socket(clientFamily, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (c.client < 0 ||
        ::connect(c.client, reinterpret_cast<const sockaddr*>(&connectTo.storage), connectTo.length) != 0)
        return false;
    c.peer.length = sizeof c.peer.storage;
    c.accepted = ::accept4(c.listener, reinterpret_cast<sockaddr*>(&c.peer.storage), &c.peer.length, SOCK_CLOEXEC);
    c.local.length = sizeof c.local.storage;
    return c.accepted >= 0 &&
           ::getsockname(c.accepted, reinterpret_cast<sockaddr*>(&c.local.storage), &c.local.length) == 0;
}

TEST(LocalSocketOwner, FindsTheOwnerOfTheClientsSocketWhateverTheFamilies)
{
    struct Case
    {
        const char* what;
        int listenFamily;
        const char* listenAt;
        int clientFamily;
        const char* connectTo;
    };
    const Case cases[] = {
        {"IPv4 to IPv4", AF_INET, "127.0.0.1", AF_INET, "127.0.0.1"},
        {"IPv6 to IPv6", AF_INET6, "::1", AF_INET6, "::1"},
        // The listener sees ::ffff:127.0.0.1, the table lists the client in tcp.
        {"IPv4 to a listener of both families", AF_INET6, "::", AF_INET, "127.0.0.1"},
        // The client's own table is tcp6, its addresses mapped.
        {"mapped IPv4 from an IPv6 socket", AF_INET, "127.0.0.1", AF_INET6, "::ffff:127.0.0.1"},
        {"another loopback address", AF_INET, "127.0.0.2", AF_INET, "127.0.0.2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Connection connection;
        if (!Connect(connection, Loopback(c.listenFamily, c.listenAt), c.clientFamily,
                     Loopback(c.clientFamily, c.connectTo))) {
            ADD_FAILURE() << "this machine cannot connect so: " << std::strerror(errno);
            continue;
        }
        const std::optional<uid_t> owner = LocalSocketOwner::Find(connection.peer.storage, connection.local.storage);
        ASSERT_TRUE(owner.has_value()) << "the client's socket is in the tables";
        EXPECT_EQ(*owner, ::geteuid());
        // The accepted socket's own entry is not the client's: with the two
        // ends swapped the search finds the accepted end instead, which is
        // this process's too, and a port nobody uses finds nothing.
        Address elsewhere = connection.peer;
        auto& port = elsewhere.storage.ss_family == AF_INET
                         ? reinterpret_cast<sockaddr_in&>(elsewhere.storage).sin_port
                         : reinterpret_cast<sockaddr_in6&>(elsewhere.storage).sin6_port;
        port = htons(static_cast<uint16_t>(ntohs(port) ^ 1));
        EXPECT_FALSE(LocalSocketOwner::Find(elsewhere.storage, connection.local.storage).has_value());
    }
}

TEST(LocalSocketOwner, AClientThatHasGoneIsNotFound)
{
    Connection connection;
    ASSERT_TRUE(Connect(connection, Loopback(AF_INET, "127.0.0.1"), AF_INET, Loopback(AF_INET, "127.0.0.1")));
    // Closed on both sides: the client's end lingers in TIME_WAIT, which the
    // tables list under uid 0 whoever owned it.
    ::close(connection.client);
    connection.client = -1;
    ::close(connection.accepted);
    connection.accepted = -1;
    // The last steps of the close may come a moment later; TIME_WAIT itself
    // lasts a minute.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    bool found = true;
    while ((found = LocalSocketOwner::Find(connection.peer.storage, connection.local.storage).has_value()) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(found);
}

TEST(TelnetUserFilter, LetsInOrviasOwnUserAndTheUsersListedByNameOrUid)
{
    const uid_t own = ::geteuid();
    const uid_t other = own + 4711;
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr) << "this machine has no user nobody";
    const uid_t nobodyUid = nobody->pw_uid;
    struct Case
    {
        const char* what;
        std::string setting;
        uid_t uid;
        bool allowed;
        size_t rejected;
    };
    const Case cases[] = {
        {"Orvia's own user, nothing listed", "", own, true, 0},
        {"another user, nothing listed", "", other, false, 0},
        {"another user by uid", "1, " + std::to_string(other), other, true, 0},
        {"a uid that is only a prefix", std::to_string(other) + "0", other, false, 0},
        {"a user by name", "nobody", nobodyUid, true, 0},
        {"a name of no user", "no-such-user-of-orvia;" + std::to_string(other), other, true, 1},
        {"a uid with a sign", "-1 +" + std::to_string(other), other, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TelnetUserFilter filter(c.setting);
        EXPECT_EQ(filter.Allows(c.uid), c.allowed);
        EXPECT_EQ(filter.Rejected().size(), c.rejected);
        EXPECT_TRUE(filter.Allows(own));
    }
}

} // namespace

} // namespace orvia::test::peerusers
