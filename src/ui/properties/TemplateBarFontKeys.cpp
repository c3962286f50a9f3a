#include "ui/properties/TemplateBarFontKeys.h"

#include "document/commands/CommandIds.h"
#include "mainframe/MainFrame.h"
#include "ui/accel/KeyNames.h"

#include <QKeyEvent>

namespace orvia::ui {

namespace {

constexpr int32_t kTemplateBarFontKeyDigits = 10;

} // namespace

QString FontKeyOfPress(const QKeyEvent& event, const std::vector<AccelTableEntry>& table)
{
    const uint16_t key = VirtualKeyOfPress(event);
    if (key == 0)
        return {};
    const uint8_t modifiers = ModifierFlagsOfPress(event);
    for (const AccelTableEntry& entry : table) {
        if (entry.key != key || (entry.virt & ~kAccelVirtKey) != modifiers)
            continue;
        const uint32_t command = entry.command;
        if (command >= cmd::ID_FONT_KEY_FIRST && command <= cmd::ID_FONT_KEY_LAST)
            return CMainFrame::FontKeyName(false,
                                           static_cast<int32_t>(command - cmd::ID_FONT_KEY_FIRST) % kTemplateBarFontKeyDigits);
        if (command >= cmd::ID_SHIFT_FONT_KEY_FIRST && command <= cmd::ID_SHIFT_FONT_KEY_LAST)
            return CMainFrame::FontKeyName(
                true, static_cast<int32_t>(command - cmd::ID_SHIFT_FONT_KEY_FIRST) % kTemplateBarFontKeyDigits);
        // The first row holding the combination decides.
        return {};
    }
    return {};
}

} // namespace orvia::ui
