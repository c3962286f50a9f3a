#include "document/commands/PluginCommandOffer.h"

#include "document/ports/PluginCommands.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"

#include <QString>

namespace orvia::cmd {

namespace {

// A plug-in's answer, logged under the name it ran the command by when it
// took it.
bool NoteTaken(bool taken, const QString& name)
{
    if (taken)
        CLogger::Instance().Log(1, "Main", "Command \"%s\" handled by plugin", name.toUtf8().constData());
    return taken;
}

} // namespace

bool OfferCommandToPlugins(uint32_t id)
{
    IPluginCommands* plugins = Service<IPluginCommands>();
    QString name;
    return plugins && NoteTaken(plugins->OfferCommand(id, &name), name);
}

bool OfferSwapOutputToPlugins()
{
    IPluginCommands* plugins = Service<IPluginCommands>();
    QString name;
    return plugins && NoteTaken(plugins->OfferSwapOutput(&name), name);
}

bool OfferTransferSceneToOutputToPlugins()
{
    IPluginCommands* plugins = Service<IPluginCommands>();
    QString name;
    return plugins && NoteTaken(plugins->OfferTransferSceneToOutput(&name), name);
}

} // namespace orvia::cmd
