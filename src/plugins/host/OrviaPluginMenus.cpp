// A plug-in's menu commands: registration with its checks and the mapping
// of old locations, and the call when an item is chosen.

#include "plugins/host/OrviaPlugin.h"
#include "plugins/host/PluginLog.h"

#include "platform/log/Logger.h"
#include "plugins/host/PluginHost.h"

namespace orvia::plugins {

namespace {


// Old menu locations and where their items go now.
struct LocationMapping
{
    const char* from;
    const char* to;
};
constexpr LocationMapping kLocationMappings[] = {
    {"Tools|Video Mixer", "Tools|Video Capture"},
    {"File|Summary Info...", "File|Message Info..."},
};

QString MapLocation(const QString& location)
{
    for (const LocationMapping& mapping : kLocationMappings) {
        if (location.compare(QLatin1String(mapping.from), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(mapping.to);
    }
    return location;
}

} // namespace

bool COrviaPlugin::RegisterMenuItem(const QString& itemText, const QString& location, const QString& methodName,
                                    uint32_t commandId)
{
    const QByteArray line = QStringLiteral("\"%1\" menu item \"%2\" at \"%3\", method %4")
                                .arg(m_title, itemText, location, methodName)
                                .toUtf8();
    DISPID id = -1;
    if (!GetDispatchID(methodName, &id)) {
        CLogger::Instance().Log(7, kPluginChannel, "%s NOT REGISTERED, no dispatch ID!", line.constData());
        return false;
    }
    if (location.left(4).compare(QLatin1String("Help"), Qt::CaseInsensitive) == 0) {
        CLogger::Instance().Log(7, kPluginChannel, "%s NOT REGISTERED, invalid menu!", line.constData());
        return false;
    }
    m_menuCommands.push_back(CPluginContext{MapLocation(location), itemText, id, commandId});
    CLogger::Instance().Log(1, kPluginChannel, "%s registered", line.constData());
    return true;
}

bool COrviaPlugin::HasMenuCommand(uint32_t commandId) const
{
    for (const CPluginContext& command : m_menuCommands) {
        if (command.commandId == commandId)
            return true;
    }
    return false;
}

bool COrviaPlugin::OnMenuCommand(uint32_t commandId)
{
    for (const CPluginContext& command : m_menuCommands) {
        if (command.commandId != commandId)
            continue;
        PluginArguments arguments;
        arguments.Text(command.itemText);
        const Reply reply = CallDirect(command.dispatchId, arguments);
        if (reply.threw)
            m_host.ShowMessage(QStringLiteral("Exception in plugin %1 on %2").arg(m_title, command.itemText));
        return true;
    }
    return false;
}

} // namespace orvia::plugins
