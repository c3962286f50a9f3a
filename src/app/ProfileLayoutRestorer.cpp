#include "app/ProfileLayoutRestorer.h"

#include "platform/log/Logger.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "ui/WindowLayout.h"

#include <utility>

namespace orvia {

CProfileLayoutRestorer::CProfileLayoutRestorer(Host host) : m_host(std::move(host))
{
}

void CProfileLayoutRestorer::RestoreWindowLayout()
{
    if (m_host.table) {
        for (CWindowTableEntry& entry : m_host.table())
            RestoreEntry(entry);
    }
    if (m_host.restoreBrowsers) {
        const int32_t open = m_host.restoreBrowsers();
        if (m_host.browsersShown)
            *m_host.browsersShown = open > 0;
    }
    CLogger::Instance().Log(1, "Main", "Window layout restored");
}

void CProfileLayoutRestorer::RestoreEntry(CWindowTableEntry& entry)
{
    if (m_host.updateCommand)
        m_host.updateCommand(entry.commandId);
    const bool visible = m_host.savedVisible && m_host.savedVisible(entry.keyName);
    const bool shown = entry.shown && *entry.shown;
    QWidget* window = m_host.findWindow ? m_host.findWindow(entry) : nullptr;
    // Entries with the flag set open by a command that does not toggle:
    // they are never sent it here.
    const bool toggles = !entry.flag;
    if (!window) {
        if (visible && toggles && m_host.sendCommand)
            m_host.sendCommand(entry.commandId);
        return;
    }
    if (toggles && visible != shown && m_host.sendCommand)
        m_host.sendCommand(entry.commandId);
    if (visible && m_host.sendLayoutRestored)
        m_host.sendLayoutRestored(*window);
}

bool IsSavedLayoutVisible(const QString& keyName)
{
    if (!ServiceOrDefault<CRegistryStore>().KeyExists(ui::LayoutKey(keyName)))
        return false;
    ui::LayoutRect rect;
    int32_t visible = ui::kShowNormal;
    ui::LoadWindowLayout(rect, keyName, true, &visible, true, ui::LayoutContext{});
    return visible != ui::kShowHidden;
}

} // namespace orvia
