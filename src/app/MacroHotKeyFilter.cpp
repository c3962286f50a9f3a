#include "app/MacroHotKeyFilter.h"

#include "macros/controls/MacroHotKeyCtrl.h"
#include "macros/grammar/MacroHotKeys.h"
#include "macros/shotbox/MacroShotBox.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "ui/accel/KeyNames.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>

#include <utility>

namespace orvia {

namespace {

constexpr uint32_t kMacroFilterKeyMask = 0xFF;
constexpr uint32_t kMacroFilterModifierMask = macros::kHotKeyShift | macros::kHotKeyControl | macros::kHotKeyAlt;

} // namespace

CMacroHotKeyFilter::CMacroHotKeyFilter(ShortcutTable shortcuts) : m_shortcuts(std::move(shortcuts)) {}

uint32_t CMacroHotKeyFilter::HotKeyOfPress(const QKeyEvent& event)
{
    return macros::MacroHotKeyOfPress(event);
}

bool CMacroHotKeyFilter::IsShortcutKey(uint32_t hotKey) const
{
    if (!m_shortcuts)
        return false;
    uint8_t wanted = 0;
    if (hotKey & macros::kHotKeyShift)
        wanted |= ui::kAccelShift;
    if (hotKey & macros::kHotKeyControl)
        wanted |= ui::kAccelControl;
    if (hotKey & macros::kHotKeyAlt)
        wanted |= ui::kAccelAlt;
    constexpr uint8_t held = ui::kAccelShift | ui::kAccelControl | ui::kAccelAlt;
    for (const ui::AccelTableEntry& entry : m_shortcuts()) {
        if ((entry.virt & ui::kAccelVirtKey) && entry.key == (hotKey & kMacroFilterKeyMask)
            && (entry.virt & held) == wanted)
            return true;
    }
    return false;
}

macros::IMacroHotKeyKeys::Registration CMacroHotKeyFilter::RegisterMacroHotKey(int32_t id, uint32_t hotKey)
{
    const uint32_t key = hotKey & (kMacroFilterKeyMask | kMacroFilterModifierMask);
    for (const auto& [otherId, otherKey] : m_keys) {
        if (otherId != id && otherKey == key)
            return Registration::InUse;
    }
    if (IsShortcutKey(key))
        return Registration::InUse;
    m_keys[id] = key;
    return Registration::Registered;
}

void CMacroHotKeyFilter::UnregisterMacroHotKey(int32_t id)
{
    m_keys.erase(id);
}

bool CMacroHotKeyFilter::HandleKeyPress(const QKeyEvent& event)
{
    if (event.isAutoRepeat() || m_keys.empty())
        return false;
    // Not while a dialog waits for its answer (the short-cuts dialog's key
    // field among them).
    if (QApplication::activeModalWidget())
        return false;
    const uint32_t pressed = HotKeyOfPress(event);
    if (pressed == 0)
        return false;
    for (const auto& [id, key] : m_keys) {
        if (key != pressed)
            continue;
        macros::CMacroShotBox* shotBox = Service<macros::CMacroShotBox>();
        if (!shotBox)
            return false;
        ++m_runs;
        const int32_t result = shotBox->OnHotKey(id);
        if (result < 0)
            CLogger::Instance().Log(3, "Macros", "Hot key %s answered %x",
                                    macros::FormatMacroHotKey(key, false).toUtf8().constData(),
                                    static_cast<unsigned>(result));
        return true;
    }
    return false;
}

bool CMacroHotKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && HandleKeyPress(static_cast<const QKeyEvent&>(*event)))
        return true;
    return QObject::eventFilter(watched, event);
}

} // namespace orvia
