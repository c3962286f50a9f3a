// A playback event's frame notification as the program sends it: through
// the remote interface's port manager, as ANSI text, only while the remote
// interface sends its events ("Xmit Pro Events").

#include "app/PlaybackEventServices.h"
#include "platform/services/ServiceSlot.h"
#include "remote/RemoteSettings.h"
#include "remote/TelnetServer.h"
#include "remote/VLChecksum.h"
#include "remote/VLCmdProcess.h"
#include "remote/VLPortManager.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace frame_notify_port_test {

// A telnet client on the loopback interface.
class Client
{
public:
    explicit Client(uint16_t port)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected = ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~Client() { ::close(m_fd); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // What arrived up to and with `text` (all that came when 30 s passed first).
    std::string ReadUntil(const std::string& text)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (m_bytes.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd entry{m_fd, POLLIN, 0};
            if (::poll(&entry, 1, 50) <= 0)
                continue;
            char buffer[512];
            const ssize_t got = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            m_bytes.append(buffer, static_cast<size_t>(got));
        }
        const size_t end = m_bytes.find(text);
        const size_t taken = end == std::string::npos ? m_bytes.size() : end + text.size();
        std::string bytes = m_bytes.substr(0, taken);
        m_bytes.erase(0, taken);
        return bytes;
    }

    bool connected = false;

private:
    int m_fd = -1;
    std::string m_bytes;
};

TEST(FrameNotifyPort, TheNotificationGoesOutOnlyWhileTheRemoteInterfaceSendsEvents)
{
    CVLCmdProcess processor;
    CVLPortManager ports(processor);
    RemoteSettings settings;
    settings.serialPort = RemoteSettings::kTelnetOnly;
    settings.telnetPort = 0;
    settings.synchronousTelnet = false; // the client reads while this thread sends
    ASSERT_TRUE(ports.Start(settings));
    orvia::ScopedService<CVLPortManager> portsService(&ports);
    ASSERT_NE(ports.Telnet(), nullptr);
    Client client(ports.Telnet()->Port());
    ASSERT_TRUE(client.connected);
    client.ReadUntil("\r\n\r\n");
    orvia::CPlaybackEventServices services(nullptr, nullptr);

    // "Xmit Pro Events" off: nothing before the next text.
    services.ReportFrameNotify(QStringLiteral("/messages/00000005.orv"), QStringLiteral("Events"), 7);
    ASSERT_TRUE(ports.TransmitTo("telnet", "next"));
    EXPECT_EQ(client.ReadUntil("next\r\n"), "next\r\n");

    // On: the file name in the ANSI code page.
    processor.SetProEvents(true);
    services.ReportFrameNotify(QStringLiteral("/messages/Caf\u00e9.orv"), QStringLiteral("Events"), 7);
    std::string line = "*U\\@/messages/Caf\xe9.orv\\Events\\E7\\\\";
    orvia::vexlan::AppendChecksum(line);
    EXPECT_EQ(client.ReadUntil("\r\n"), line + "\r\n");
}

} // namespace frame_notify_port_test
