// The shot box's hot keys: an entry's key registered with the program's
// macro hot keys, a pressed key run as its macro, and the short-cuts dialog
// that picks the selected macro's key and icon.

#include "macros/shotbox/MacroShotBox.h"

#include "macros/controls/MacroHotKeyCtrl.h"
#include "macros/grammar/MacroHotKeys.h"
#include "macros/ports/MacroHotKeyKeys.h"
#include "macros/shotbox/MacroIcons.h"
#include "macros/shotbox/MacroShortCuts.h"
#include "macros/shotbox/ShotBoxEntry.h"
#include "macros/state/MacroCodes.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"

#include <QTreeWidget>

namespace orvia::macros {

namespace {

constexpr int kHotKeyListColumn = 1;

void TellHotKeyRefused(const QString& name, bool inUse)
{
    QString text = QStringLiteral("Hotkey assignment for '%1' failed").arg(name);
    if (inUse)
        text += QStringLiteral(": Key is in use");
    PromptRequest request;
    request.text = text;
    orvia::ServiceOrDefault<PromptService>().Prompt(request);
}

} // namespace

bool CMacroShotBox::RegisterEntryHotKey(CShotBoxEntry& entry, uint32_t hotKey)
{
    if (entry.hotKeyId < 1)
        return false;
    if (entry.registered && hotKey == entry.hotKey)
        return true;
    entry.registered = false;
    IMacroHotKeyKeys* keys = Service<IMacroHotKeyKeys>();
    if (!keys)
        return false;
    if (hotKey != 0) {
        if (keys->RegisterMacroHotKey(entry.hotKeyId, hotKey) != IMacroHotKeyKeys::Registration::Registered) {
            TellHotKeyRefused(entry.name, true);
            return false;
        }
    } else {
        keys->UnregisterMacroHotKey(entry.hotKeyId);
    }
    entry.registered = true;
    entry.hotKey = hotKey;
    return true;
}

void CMacroShotBox::UnregisterEntryHotKey(CShotBoxEntry& entry)
{
    if (!entry.registered)
        return;
    if (IMacroHotKeyKeys* keys = Service<IMacroHotKeyKeys>())
        keys->UnregisterMacroHotKey(entry.hotKeyId);
    entry.registered = false;
}

void CMacroShotBox::SetEntryHotKeyId(CShotBoxEntry& entry, int32_t id)
{
    if (entry.hotKey != 0)
        UnregisterEntryHotKey(entry);
    entry.hotKeyId = id;
    entry.registered = false;
}

int32_t CMacroShotBox::OnHotKey(int32_t id)
{
    for (int index = 0; index < EntryCount(); ++index) {
        CShotBoxEntry* entry = EntryAt(index);
        if (!entry || entry->hotKeyId != id)
            continue;
        if (entry->IsAltered() || index == m_selected)
            CommitEdits();
        return ExecuteEntry(entry);
    }
    return kMacroHotKeyMapping;
}

void CMacroShotBox::OnShortCuts()
{
    CShotBoxEntry* entry = EntryAt(m_selected);
    if (!entry)
        return;
    if (!m_shortCuts)
        m_shortCuts = new CMacroShortCuts(this, this);
    uint16_t virtualKey = 0;
    uint16_t modifiers = 0;
    SplitMacroHotKey(entry->hotKey, &virtualKey, &modifiers);
    m_shortCuts->SetHotKey(virtualKey, modifiers);
    m_shortCuts->SelectIcon(entry->icon, true);
    m_iconIndex = entry->icon;
    if (m_shortCuts->exec() != QDialog::Accepted)
        return;
    // The dialog may have outlived the entry (a macro ran meanwhile).
    if (EntryAt(m_selected) != entry)
        return;
    m_shortCuts->GetHotKey(&virtualKey, &modifiers);
    ApplyShortCut(MacroHotKeyValue(virtualKey, modifiers), m_iconIndex);
}

void CMacroShotBox::ApplyShortCut(uint32_t hotKey, int32_t icon)
{
    CShotBoxEntry* entry = EntryAt(m_selected);
    if (!entry)
        return;
    int32_t id = entry->hotKeyId;
    if (id < 1) {
        id = 1;
        while (m_hotKeyIds.count(id))
            ++id;
    }
    m_hotKeyIds.insert(id);
    SetEntryHotKeyId(*entry, id);
    if (!RegisterEntryHotKey(*entry, hotKey))
        entry->hotKey = hotKey;
    const bool filling = m_filling;
    m_filling = true;
    QTreeWidgetItem* item = m_list->topLevelItem(m_selected);
    item->setText(kHotKeyListColumn, FormatMacroHotKey(hotKey, false));
    if (icon >= 0)
        entry->icon = icon;
    ShowItemIcon(item, *entry, entry->icon > 0);
    m_filling = filling;
}

void CMacroShotBox::SetChosenIcon(int32_t icon)
{
    if (m_filling)
        return;
    m_iconIndex = icon;
    MarkChanged();
}

} // namespace orvia::macros
