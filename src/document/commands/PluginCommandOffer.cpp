#include "document/commands/PluginCommandOffer.h"

#include "document/ports/PluginCommands.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"

#include <QString>

namespace orvia::cmd {

bool OfferCommandToPlugins(uint32_t id)
{
    IPluginCommands* plugins = Service<IPluginCommands>();
    QString name;
    if (!plugins || !plugins->OfferCommand(id, &name))
        return false;
    CLogger::Instance().Log(1, "Main", "Command \"%s\" handled by plugin", name.toUtf8().constData());
    return true;
}

} // namespace orvia::cmd
