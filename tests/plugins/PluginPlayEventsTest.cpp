// What plug-ins hear of a play through the ports the play loop and the
// render loop call: a transition reaches the remote-control port's telnet
// client before the plug-ins, and the profiler plug-in, once loaded, times
// each item drawn.

#include "output/playout/PlayoutTestSupport.h"
#include "output/ports/OutputProfiler.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "plugins/host/PluginHost.h"
#include "remote/RemoteSettings.h"
#include "remote/TelnetServer.h"
#include "remote/VLChecksum.h"
#include "remote/VLCmdProcess.h"
#include "remote/VLPortManager.h"
#include "scene/ports/PluginEvents.h"
#include "support/TempDir.h"
#include "support/WidgetApplication.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace orvia::plugins {
namespace {

using test::TempDir;

// A telnet client on the loopback interface.
class TelnetClient
{
public:
    explicit TelnetClient(uint16_t port)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected = ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~TelnetClient() { ::close(m_fd); }
    TelnetClient(const TelnetClient&) = delete;
    TelnetClient& operator=(const TelnetClient&) = delete;

    // What arrived up to and with `text`, waiting at most `waitMs`.
    std::string ReadUntil(const std::string& text, int waitMs = 10000)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        while (m_bytes.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd entry{m_fd, POLLIN, 0};
            if (::poll(&entry, 1, 20) <= 0)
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

class PluginPlayEvents : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::WidgetApplication();
        m_plugins = m_program.path() + "/Plugins";
        ::mkdir(m_plugins.c_str(), 0755);
        orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("AllowPluginMultiThread"),
                                                   0);
    }

    // The plug-ins named loaded by the folder walk, as at start-up.
    void Load(std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            const std::string target = m_plugins + "/" + name + ".so";
            std::filesystem::copy_file(test::buildDir() + "/tests/testplugins/" + name + ".so", target);
            ::chmod(target.c_str(), 0755);
        }
        m_host.InstallServices();
        m_host.LoadPluginFolder();
        ASSERT_EQ(m_host.PluginCount(), names.size());
    }
    void* Symbol(const char* library, const char* name)
    {
        char resolved[PATH_MAX];
        EXPECT_NE(::realpath((m_plugins + "/" + library + ".so").c_str(), resolved), nullptr);
        void* handle = ::dlopen(resolved, RTLD_NOW | RTLD_NOLOAD);
        if (!handle)
            return nullptr;
        ::dlclose(handle);
        return ::dlsym(handle, name);
    }
    // The lines the plug-in heard that begin with one of `prefixes`.
    std::string Heard(const char* library, std::initializer_list<const char*> prefixes)
    {
        auto heard = reinterpret_cast<const char* (*)()>(Symbol(library, "OrviaTestPluginHeard"));
        std::istringstream lines(heard ? heard() : "");
        std::string kept;
        for (std::string line; std::getline(lines, line);) {
            for (const char* prefix : prefixes) {
                if (line.rfind(prefix, 0) == 0) {
                    kept += line + "\n";
                    break;
                }
            }
        }
        return kept;
    }

    TempDir m_program;
    std::string m_plugins;
    CPluginHost m_host{m_program.path()};
};

// The telnet client the transition hook reads from, and what it had read
// by the time the plug-in heard the transition.
TelnetClient* g_transitionClient = nullptr;
std::string g_readWhenHeard;

void ReadWhenHeard(const char*)
{
    if (g_transitionClient)
        g_readWhenHeard += g_transitionClient->ReadUntil("\r\n", 1500);
}

TEST_F(PluginPlayEvents, ATransitionReachesTheRemotePortBeforeThePluginsWhileProEventsAreSent)
{
    Load({"plugin_a"});
    auto setHook = reinterpret_cast<void (*)(void (*)(const char*))>(
        Symbol("plugin_a", "OrviaTestPluginSetTransitionHook"));
    ASSERT_NE(setHook, nullptr);
    CVLCmdProcess processor;
    CVLPortManager ports(processor);
    RemoteSettings settings;
    settings.serialPort = RemoteSettings::kTelnetOnly;
    settings.telnetPort = 0;
    settings.synchronousTelnet = false; // the client reads while the play sends
    ASSERT_TRUE(ports.Start(settings));
    ScopedService<CVLPortManager> portsService(&ports);
    ASSERT_NE(ports.Telnet(), nullptr);
    TelnetClient client(ports.Telnet()->Port());
    ASSERT_TRUE(client.connected);
    client.ReadUntil("\r\n\r\n");
    g_transitionClient = &client;
    setHook(&ReadWhenHeard);

    // "Xmit Pro Events" off: the plug-in hears it, the client reads nothing.
    Service<IPluginEvents>()->FireTransitionEvent(1, -1, QStringLiteral("Out"), IPluginEvents::kTransitionEnded);
    EXPECT_EQ(g_readWhenHeard, "");
    ASSERT_TRUE(ports.TransmitTo("telnet", "next"));
    EXPECT_EQ(client.ReadUntil("next\r\n"), "next\r\n");

    // On: the notice with its checksum was there when the plug-in heard it.
    processor.SetProEvents(true);
    Service<IPluginEvents>()->FireTransitionEvent(1, -1, QStringLiteral("Out"), IPluginEvents::kTransitionEnded);
    setHook(nullptr);
    g_transitionClient = nullptr;
    std::string notice = "V\\01\\T\\Out\\\\";
    vexlan::AppendChecksum(notice);
    EXPECT_EQ(g_readWhenHeard, notice + "\r\n");
    EXPECT_EQ(Heard("plugin_a", {"Transition"}), "Transition 1 Out\nTransition 1 Out\n");
}

// One frame of an output with two messages on air, both drawn; their ids.
void DrawTwoItems(int32_t* firstId, int32_t* secondId)
{
    test::TimedOutput fb(test::kStandard720p, {50, 1}, 100);
    CPlayItem* first = test::NewAnimatedPlayItem();
    CPlayItem* second = test::NewAnimatedPlayItem();
    EXPECT_GE(fb.GetOutputSceneManager()->AddScene(first, 0x2, true), 0);
    EXPECT_GE(fb.GetOutputSceneManager()->AddScene(second, 0x2, true), 0);
    first->GetScene()->SetRenderingMode(1);
    second->GetScene()->SetRenderingMode(1);
    second->GetScene()->UpdatePlayableFlag(true);
    *firstId = first->GetId();
    *secondId = second->GetId();
    std::vector<CPlayItem*> items{first, second};
    fb.GetOutputSceneManager()->RenderFrame(16, 16, nullptr, 0x80E1, 0, nullptr, &items);
}

TEST_F(PluginPlayEvents, TheProfilerPluginTimesEachItemDrawnOnlyWhileItIsLoaded)
{
    Load({"plugin_profiler"});
    ASSERT_NE(Service<IOutputProfiler>(), nullptr);
    int32_t first = 0;
    int32_t second = 0;
    DrawTwoItems(&first, &second);
    const std::string expected = "EventEx 43 " + std::to_string(first) + "\nEventEx 44 " + std::to_string(first)
                                 + "\nEventEx 43 " + std::to_string(second) + "\nEventEx 44 " + std::to_string(second)
                                 + "\n";
    EXPECT_EQ(Heard("plugin_profiler", {"EventEx 43", "EventEx 44"}), expected);

    // Unloaded: the output has no profiler and nothing is sent.
    m_host.UnloadAllPlugins();
    EXPECT_EQ(Service<IOutputProfiler>(), nullptr);
}

TEST_F(PluginPlayEvents, WithoutTheProfilerPluginNoItemIsTimed)
{
    Load({"plugin_a"});
    EXPECT_EQ(Service<IOutputProfiler>(), nullptr);
    int32_t first = 0;
    int32_t second = 0;
    DrawTwoItems(&first, &second);
    EXPECT_EQ(Heard("plugin_a", {"EventEx 43", "EventEx 44"}), "");
}

} // namespace
} // namespace orvia::plugins
