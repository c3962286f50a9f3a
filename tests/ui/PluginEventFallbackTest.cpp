// The plug-in event fallback: an event posted to the main window's receiver
// (WM_USER+621) reaches every connected automation client's sink on the
// user-interface thread, and the result is logged by its kind.

#include "ui/PluginEventFallback.h"
#include "platform/messaging/WindowMessages.h"

#include "platform/messaging/MessagePayload.h"
#include "platform/services/ServiceSlot.h"
#include "ui/ports/AutomationClients.h"

#include "support/LogCapture.h"
#include "support/WidgetApplication.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using orvia::HRESULT;

class NotedSink : public orvia::ui::IAutomationClientSink
{
public:
    NotedSink(bool knows, HRESULT answer, bool throws = false) : m_knows(knows), m_answer(answer), m_throws(throws) {}
    bool FindEvent(const QString& name, int32_t* dispatchId) override
    {
        looked.push_back(name);
        *dispatchId = 7;
        return m_knows;
    }
    HRESULT InvokeEvent(int32_t dispatchId, const std::vector<orvia::Variant>& arguments) override
    {
        invoked.push_back(dispatchId);
        argumentCounts.push_back(arguments.size());
        if (m_throws)
            throw std::runtime_error("client gone");
        return m_answer;
    }
    std::vector<QString> looked;
    std::vector<int32_t> invoked;
    std::vector<size_t> argumentCounts;

private:
    bool m_knows;
    HRESULT m_answer;
    bool m_throws;
};

class NotedServer : public orvia::ui::IAutomationClients
{
public:
    std::vector<std::shared_ptr<orvia::ui::IAutomationClientSink>> ClientSinks() override { return sinks; }
    std::vector<std::shared_ptr<orvia::ui::IAutomationClientSink>> sinks;
};

std::unique_ptr<orvia::ui::PluginEventRecord> EventRecord(const char* name, int arguments)
{
    auto record = std::make_unique<orvia::ui::PluginEventRecord>();
    record->name = QString::fromLatin1(name);
    for (int i = 0; i < arguments; ++i)
        record->arguments.push_back(orvia::Variant::FromI4(i));
    return record;
}

TEST(PluginEventFallback, APostedEventReachesEveryClientThatKnowsItAndIsLogged)
{
    orvia::test::WidgetApplication();
    orvia::ui::CPluginEventFallback fallback;
    NotedServer server;
    auto first = std::make_shared<NotedSink>(true, orvia::S_OK);
    auto second = std::make_shared<NotedSink>(false, orvia::E_FAIL);
    auto third = std::make_shared<NotedSink>(true, orvia::S_FALSE);
    server.sinks = {first, second, third};
    orvia::ScopedService<orvia::ui::IAutomationClients> serverService(&server);
    orvia::test::LogCapture log;

    // The plug-in's thread posts the event; the user-interface thread fires it.
    bool posted = false;
    std::thread plugin([&] {
        posted =
            orvia::PostMessage(fallback.Receiver(), orvia::msg::UWM_PLUGIN_EVENT_FALLBACK, 0, 0,
                               orvia::MakePayload<orvia::ui::PluginEventRecord>(std::move(*EventRecord("OnCue", 2))));
    });
    plugin.join();
    ASSERT_TRUE(posted);
    EXPECT_TRUE(third->invoked.empty()) << "not on the plug-in's thread";
    ASSERT_TRUE(orvia::WaitPumping([&] { return !third->invoked.empty(); }, 5000));
    EXPECT_EQ(first->invoked, std::vector<int32_t>{7});
    EXPECT_EQ(first->argumentCounts, std::vector<size_t>{2});
    EXPECT_EQ(second->looked, std::vector<QString>{QStringLiteral("OnCue")});
    EXPECT_TRUE(second->invoked.empty()) << "a client without the event is not invoked";
    EXPECT_EQ(third->invoked.size(), 1u);
    const auto lines = log.LevelLines("PluginEvent");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, 1);
    EXPECT_NE(lines[0].second.find("OnCue fired to server through UI fallback; hr = 0x1"), std::string::npos)
        << lines[0].second << " (the last client's answer, S_FALSE)";
}

TEST(PluginEventFallback, ResultsAndLevelsByCase)
{
    orvia::test::WidgetApplication();
    orvia::ui::CPluginEventFallback fallback;
    // Without the automation server, or without a record: invalid argument, nothing logged.
    {
        orvia::test::LogCapture log;
        EXPECT_EQ(fallback.OnPluginEventFallback(EventRecord("OnCue", 0)), orvia::E_INVALIDARG);
        NotedServer server;
        orvia::ScopedService<orvia::ui::IAutomationClients> serverService(&server);
        EXPECT_EQ(fallback.OnPluginEventFallback(nullptr), orvia::E_INVALIDARG);
        EXPECT_TRUE(log.LevelLines("PluginEvent").empty());
    }
    struct FallbackCase
    {
        const char* what;
        std::vector<std::shared_ptr<NotedSink>> sinks;
        HRESULT result;
        int level;
    };
    const std::vector<FallbackCase> cases = {
        {"no client", {}, orvia::E_NOTIMPL, 3},
        {"a failing client", {std::make_shared<NotedSink>(true, orvia::E_FAIL)}, orvia::E_FAIL, 7},
        {"a throwing client, then one that takes it",
         {std::make_shared<NotedSink>(true, orvia::S_OK, true), std::make_shared<NotedSink>(true, orvia::S_OK)},
         orvia::S_OK, 1},
        {"a client that throws last",
         {std::make_shared<NotedSink>(true, orvia::S_OK), std::make_shared<NotedSink>(true, orvia::S_OK, true)},
         orvia::E_UNEXPECTED, 7},
    };
    for (const FallbackCase& c : cases) {
        NotedServer server;
        server.sinks.assign(c.sinks.begin(), c.sinks.end());
        orvia::ScopedService<orvia::ui::IAutomationClients> serverService(&server);
        orvia::test::LogCapture log;
        EXPECT_EQ(fallback.OnPluginEventFallback(EventRecord("OnStatus", 1)), c.result) << c.what;
        const auto lines = log.LevelLines("PluginEvent");
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_EQ(lines[0].first, c.level) << c.what;
        for (const auto& sink : c.sinks)
            EXPECT_EQ(sink->invoked.size(), 1u) << c.what << ": every client gets the event";
    }
}

} // namespace
