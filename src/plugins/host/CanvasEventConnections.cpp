#include "plugins/host/CanvasEventConnections.h"

#include "plugins/host/OrviaPlugin.h"
#include "plugins/host/PluginArguments.h"
#include "plugins/host/PluginHost.h"

#include "platform/dispatch/DispatchCall.h"
#include "platform/dispatch/DispatchMap.h"
#include "platform/dispatch/Variant.h"

#include <QString>

#include <algorithm>

namespace orvia::plugins {

namespace {

// The view's events by id (from 1): 1 is not sent; 2 the cursor; 3 and 4 the caret.
const char* const kEventMethods[] = {"SetCursor", "CaretSize", "CaretPosition"};
constexpr size_t kCursorArguments = 1;
constexpr size_t kCaretArguments = 4;

} // namespace

// One subscriber's sink: the view invokes its event ids, which call the
// plug-in's methods of the same names with the event's numbers.
class CCanvasEventConnections::Sink : public CDispatchObject
{
public:
    explicit Sink(COrviaPlugin& plugin) : m_plugin(plugin) {}

    const CDispatchMap& DispatchMap() const override
    {
        static const CDispatchMap map = [] {
            CDispatchMap table;
            DispatchMember unused;
            unused.name = QStringLiteral("CanvasEvent1");
            unused.get = [](CDispatchObject&, DispatchCall&) { return Variant(); };
            table.Add(unused);
            for (const char* name : kEventMethods) {
                DispatchMember member;
                member.name = QString::fromLatin1(name);
                const bool cursor = member.name == QLatin1String(kEventMethods[0]);
                member.parameters.assign(cursor ? kCursorArguments : kCaretArguments, VT_I4);
                member.get = [method = member.name](CDispatchObject& self, DispatchCall& call) {
                    static_cast<Sink&>(self).Forward(method, call);
                    return Variant();
                };
                table.Add(member);
            }
            return table;
        }();
        return map;
    }
    const char* ClassName() const override { return "CCanvasEventSink"; }
    // The connection point owns its sinks: a last release deletes nothing.
    void OnFinalRelease() override {}

private:
    void Forward(const QString& method, DispatchCall& call)
    {
        DISPID id = -1;
        if (!m_plugin.GetDispatchID(method, &id))
            return;
        PluginArguments arguments;
        for (size_t i = 0; i < call.Count(); ++i)
            arguments.Integer(call.Long(i));
        m_plugin.Execute(method, std::move(arguments));
    }

    COrviaPlugin& m_plugin;
};

CCanvasEventConnections::CCanvasEventConnections(const CPluginHost& host) : m_host(host) {}

CCanvasEventConnections::~CCanvasEventConnections() = default;

bool CCanvasEventConnections::Subscribes(COrviaPlugin& plugin)
{
    DISPID id = -1;
    return std::any_of(std::begin(kEventMethods), std::end(kEventMethods),
                       [&](const char* name) { return plugin.GetDispatchID(QString::fromLatin1(name), &id); });
}

bool CCanvasEventConnections::CaretEventsOn() const
{
    return !Sinks().empty();
}

std::vector<CDispatchObject*> CCanvasEventConnections::Sinks() const
{
    // The host's list runs newest first; subscribers go in load order.
    std::vector<COrviaPlugin*> subscribers;
    for (COrviaPlugin* plugin = m_host.GetNextPlugin(nullptr); plugin; plugin = m_host.GetNextPlugin(plugin)) {
        if (Subscribes(*plugin))
            subscribers.push_back(plugin);
    }
    std::reverse(subscribers.begin(), subscribers.end());
    std::vector<CDispatchObject*> sinks;
    for (COrviaPlugin* plugin : subscribers) {
        std::unique_ptr<Sink>& sink = m_sinks[plugin];
        if (!sink)
            sink = std::make_unique<Sink>(*plugin);
        sinks.push_back(sink.get());
    }
    return sinks;
}

void CCanvasEventConnections::Forget()
{
    m_sinks.clear();
}

} // namespace orvia::plugins
