// The canvas view's commands by name: a command the view does not handle
// itself goes to the plug-ins under its name, and commands are recorded into
// the macro being recorded under the same names (the commands-by-name table
// is document/commands/CommandIds.def).

#include "views/MfcglView.h"
#include "views/MfcglViewPrivate.h"

#include "document/DocumentCommands.h"
#include "document/commands/CommandIds.h"
#include "document/commands/CommandRecording.h"
#include "document/ports/PluginCommands.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/MacroRecording.h"
#include "views/ports/SelectionObjects.h"

#include <string>

// A command the view does not handle goes to the plug-ins by its name;
// true when one took it. False for a command without a name.
bool CMfcglView::RouteCommandToPlugins(uint32_t command)
{
    const std::string_view name = orvia::cmd::CommandActionName(command);
    orvia::IPluginCommands* plugins = orvia::Service<orvia::IPluginCommands>();
    if (name.empty() || !plugins)
        return false;
    QString taken;
    if (!plugins->OfferCommand(command, &taken))
        return false;
    CLogger::Instance().Log(3, "Main", "Command \"%s\" handled by plugin", std::string(name).c_str());
    return true;
}

// Records the command into the macro being recorded, by the name its
// selection object has for it: 0 while none is, else the recorder's answer
// (kNoActionName for an unnamed command).
uint32_t CMfcglView::RecordCommand(uint32_t command)
{
    if (!orvia::IsMacroRecording())
        return 0;
    if (orvia::views::ISelectionObject* selection = SelectionObject())
        return static_cast<uint32_t>(selection->RecordCommand(command, false, false));
    return orvia::cmd::RecordCommand(command);
}

// orvia::ICanvasCommandTarget: the view's own commands after the document's.
bool CMfcglView::HandleCommand(uint32_t id)
{
    const CommandMap::CommandRow* row = CommandMap::Find(CommandRows(), id);
    if (!row)
        return false;
    row->run(*this, id);
    return true;
}

bool CMfcglView::CommandEnabled(uint32_t id, bool& enabled)
{
    orvia::cmd::CommandState state;
    if (!OnUpdateCommand(id, state))
        return false;
    enabled = state.enabled;
    return true;
}
