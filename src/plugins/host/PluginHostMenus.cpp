// The plug-ins' menu commands: ids given out on registration, items placed
// when a popup opens, the chosen command routed to its plug-in.

#include "plugins/host/PluginHost.h"

#include "document/commands/CommandIds.h"
#include "plugins/host/OrviaPlugin.h"

#include <QAction>
#include <QMenu>

namespace orvia::plugins {

namespace {

// A menu text as the locations name it: the first "&" removed, trimmed.
QString PlainText(QString text)
{
    const qsizetype amp = text.indexOf(QLatin1Char('&'));
    if (amp >= 0)
        text.remove(amp, 1);
    return text.trimmed();
}

QAction* FindItem(QMenu& popup, const QString& text)
{
    for (QAction* action : popup.actions()) {
        if (!action->isSeparator() && action->text() == text)
            return action;
    }
    return nullptr;
}

} // namespace

bool CPluginHost::RegisterMenuItem(const QString& itemText, const QString& location, const QString& methodName)
{
    if (!m_initializing || m_nextCommandId > cmd::ID_PLUGIN_MENU_LAST)
        return false;
    if (!m_initializing->RegisterMenuItem(itemText, location, methodName, m_nextCommandId))
        return false;
    ++m_nextCommandId;
    return true;
}

void CPluginHost::AddPluginMenuItems(QMenu& popup, const QString& title)
{
    const QString popupTitle = PlainText(title);
    for (const auto& plugin : m_plugins) {
        for (const CPluginContext& command : plugin->MenuCommands()) {
            if (QAction* shown = FindItem(popup, command.itemText)) {
                shown->setEnabled(true);
                continue;
            }
            const QList<QAction*> items = popup.actions();
            QAction* before = nullptr;
            bool matches = false;
            if (command.location.endsWith(QLatin1Char('|'))) {
                matches = command.location.chopped(1) == popupTitle;
            } else {
                for (QAction* item : items) {
                    if (!item->isSeparator() && popupTitle + QLatin1Char('|') + PlainText(item->text()) == command.location) {
                        before = item;
                        matches = true;
                        break;
                    }
                }
            }
            if (!matches)
                continue;
            if (command.location == QLatin1String("File|")) {
                // Above the second separator counted from the bottom.
                int separators = 0;
                for (qsizetype i = items.size() - 1; i >= 0; --i) {
                    if (items[i]->isSeparator() && ++separators == 2) {
                        before = items[i];
                        break;
                    }
                }
            }
            auto* action = new QAction(command.itemText, &popup);
            const uint32_t id = command.commandId;
            action->setData(id);
            QObject::connect(action, &QAction::triggered, &popup, [this, id] { OnMenuCommand(id); });
            popup.insertAction(before, action);
        }
    }
}

bool CPluginHost::OnMenuCommand(uint32_t commandId)
{
    for (const auto& plugin : m_plugins) {
        if (plugin->OnMenuCommand(commandId))
            return true;
    }
    return false;
}

QString CPluginHost::MenuCommandOwner(uint32_t id) const
{
    for (const auto& plugin : m_plugins) {
        if (plugin->HasMenuCommand(id))
            return plugin->GetTitle();
    }
    return {};
}

QString CPluginHost::ObjectCommandName(uint32_t id) const
{
    (void)id;
    return {};
}

bool CPluginHost::OfferCommand(uint32_t command, QString* name)
{
    if (command >= cmd::ID_PLUGIN_MENU_FIRST && command <= cmd::ID_PLUGIN_MENU_LAST) {
        if (!OnMenuCommand(command))
            return false;
        *name = MenuCommandOwner(command);
        return true;
    }
    // Any other command goes to the plug-ins' OnCommand under its name.
    const std::string_view action = cmd::CommandActionName(command);
    if (action.empty())
        return false;
    const QString text = QString::fromUtf8(action.data(), static_cast<qsizetype>(action.size()));
    if (!OfferCommandToPlugins(text))
        return false;
    *name = text;
    return true;
}

// The name the plug-ins know a command by from the menus and keys.
static QString PluginCommandName(uint32_t command)
{
    const std::string_view action = cmd::CommandActionName(command);
    return QString::fromUtf8(action.data(), static_cast<qsizetype>(action.size()));
}

bool CPluginHost::OfferSwapOutput(QString* name)
{
    static const QString kSwapOutput = PluginCommandName(cmd::ID_SWAP_OUTPUT);
    if (!OfferCommandToPlugins(kSwapOutput))
        return false;
    *name = kSwapOutput;
    return true;
}

bool CPluginHost::OfferTransferSceneToOutput(QString* name)
{
    static const QString kTransferSceneToOutput = PluginCommandName(cmd::ID_TRANSFER_SCENE_TO_OUTPUT);
    if (!OfferCommandToPlugins(kTransferSceneToOutput))
        return false;
    *name = kTransferSceneToOutput;
    return true;
}

} // namespace orvia::plugins
