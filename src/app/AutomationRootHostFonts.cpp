// The application as the root object's font, key, Config menu and
// input-language members see it: font and colour keys go to the main
// frame, the font names come from the main window's font bar, the Config
// menu is the main window's, and an input language is activated for the
// user-interface thread and offered to the main frame.

#include "app/AutomationRootHost.h"

#include "app/InstalledKeyboardLayouts.h"
#include "app/OrviaApp.h"
#include "mainframe/MainFrame.h"
#include "text/richtext/KeyboardLayout.h"
#include "ui/FontDlgBar.h"
#include "ui/SwatchCbox.h"
#include "ui/MainFrameWnd.h"

#include <QLocale>

namespace orvia {

namespace {

// The language identifier in a locale id's low 16 bits.
constexpr uint32_t kLanguageIdMask = 0xFFFF;

} // namespace

void CAutomationRootHost::ApplyFontKey(const QString& key)
{
    if (CMainFrame* frame = m_app.GetMainFrame())
        frame->ApplyFontKey(key);
}

bool CAutomationRootHost::ApplyColorKeyByName(const QString& name)
{
    CMainFrame* frame = m_app.GetMainFrame();
    return frame && frame->ApplyColorKeyByName(name);
}

QStringList CAutomationRootHost::FontBoxNames() const
{
    // The property bar of basic mode has no font box of its own: the font
    // bar's is the one in every mode.
    const CMainFrameWnd* window = m_app.GetMainWindow();
    return window ? window->FontBarNames() : QStringList();
}

CDispatchObject* CAutomationRootHost::FontBarObject()
{
    CMainFrameWnd* window = m_app.GetMainWindow();
    auto* bar = window ? dynamic_cast<ui::CFontDlgBar*>(window->GetFontBar()) : nullptr;
    return bar ? bar->Automation() : nullptr;
}

int32_t CAutomationRootHost::FindFaceSwatchColor(uint32_t color) const
{
    CMainFrameWnd* window = m_app.GetMainWindow();
    auto* bar = window ? dynamic_cast<ui::CFontDlgBar*>(window->GetFontBar()) : nullptr;
    ui::CSwatchCbox* swatch = bar ? bar->FaceSwatch() : nullptr;
    return swatch ? swatch->FindColor(color, false, 0) : -1;
}

bool CAutomationRootHost::ConfigMenuItems(std::vector<ConfigMenuItem>* items) const
{
    const CMainFrameWnd* window = m_app.GetMainWindow();
    std::vector<CMainFrameWnd::ConfigMenuItem> menu;
    if (!window || !window->ConfigMenuItems(&menu))
        return false;
    items->clear();
    for (const CMainFrameWnd::ConfigMenuItem& item : menu)
        items->push_back({item.text, item.command});
    return true;
}

int32_t CAutomationRootHost::RunConfigureCommand(uint32_t command)
{
    CMainFrameWnd* window = m_app.GetMainWindow();
    return window ? window->RunConfigureCommand(command) : IRootObjectHost::RunConfigureCommand(command);
}

void CAutomationRootHost::InputLocaleNames(int32_t localeId, QString* country, QString* language) const
{
    const QLocale locale =
        CInstalledKeyboardLayouts::LocaleOf(static_cast<uint16_t>(static_cast<uint32_t>(localeId) & kLanguageIdMask));
    if (locale.language() == QLocale::C) {
        country->clear();
        language->clear();
        return;
    }
    *country = QLocale::territoryToString(locale.territory());
    *language = QLocale::languageToCode(locale.language(), QLocale::ISO639Part1);
}

bool CAutomationRootHost::ActivateInputLocale(int32_t localeId)
{
    // A locale without a language names no layout (switching to it would
    // only answer the layout in force).
    const uint32_t layout = static_cast<uint32_t>(localeId);
    if ((layout & kLanguageIdMask) == 0)
        return false;
    return SwitchKeyboardLayout(layout, true) != 0;
}

bool CAutomationRootHost::OfferInputLanguageChange(int32_t charSet, int32_t localeId)
{
    CMainFrame* frame = m_app.GetMainFrame();
    return m_app.GetMainWindow() && frame &&
           frame->OnInputLangChangeRequest(charSet, localeId, BasicModeFlags() > 0) != 0;
}

} // namespace orvia
