// The application's shortcut keys: its manager is filled from the main
// window's built-in table (the defaults "Reset All" returns to) and the
// user's stored keys; "Setup Shortcut Keys" edits a copy and applies it.

#include "app/OrviaApp.h"

#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "ui/MainFrameWnd.h"
#include "ui/accel/AccelMapDlg.h"
#include "ui/accel/AcceleratorManager.h"
#include "ui/accel/FrameAccelerators.h"
#include "ui/accel/KeyNames.h"

const QString COrviaApp::kShortcutKeysKey = QStringLiteral("Keyboard Shortcuts");

void COrviaApp::SetUpShortcutKeys()
{
    if (!m_mainFrame || !m_mainFrame->GetAccelerators())
        return;
    m_accelerators->SetWindow(m_mainFrame->GetAccelerators(), false);
    m_accelerators->CreateDefaultTable(false);
    m_accelerators->SetDefault();
    orvia::ServiceOrDefault<CRegistryStore>().CreateKey(kShortcutKeysKey);
    if (!m_accelerators->Load(kShortcutKeysKey))
        CLogger::Instance().Log(7, "Main", "The stored shortcut keys were not read; the built-in keys stay");
    m_accelerators->SetRegistryKey(kShortcutKeysKey);
}

bool COrviaApp::OnShortcutKeys(const std::function<int(CAccelMapDlg&)>& answer)
{
    if (!m_mainFrame) {
        CLogger::Instance().Log(3, "Main", "Shortcut keys: no main window to edit them in");
        return false;
    }
    CAcceleratorManager copy;
    copy = *m_accelerators;
    CAccelMapDlg dialog(&copy, m_mainFrame.get());
    int result = QDialog::Rejected;
    if (answer) {
        result = answer(dialog);
    } else if (orvia::ServiceOrDefault<orvia::PromptService>().IsSuppressed() || orvia::ServiceOrDefault<orvia::PromptService>().IsHeadless()) {
        CLogger::Instance().Log(3, "Main", "Shortcut keys: the editor is not shown while prompts are suppressed");
    } else {
        result = dialog.exec();
    }
    if (result != QDialog::Accepted)
        return false;
    *m_accelerators = copy;
    m_accelerators->UpdateWndTable();
    // Stored now; a store that fails is tried again when the manager goes.
    m_accelerators->SetChanged(!m_accelerators->Write());
    CLogger::Instance().Log(3, "Main", "Shortcut keys applied: %d keys",
                            m_mainFrame->GetAccelerators()->GetEntryCount());
    return true;
}

bool COrviaApp::AddAccelerator(uint16_t key, uint8_t modifiers, uint16_t command, const QString& text)
{
    const bool added = m_accelerators->SetAccel(static_cast<uint8_t>(modifiers | orvia::ui::kAccelVirtKey), command,
                                                key, text, true);
    if (added)
        m_accelerators->UpdateWndTable();
    return added;
}

std::vector<orvia::AcceleratorEntry> COrviaApp::GetAcceleratorTable() const
{
    std::vector<orvia::AcceleratorEntry> table;
    const orvia::ui::CFrameAccelerators* accelerators = m_mainFrame ? m_mainFrame->GetAccelerators() : nullptr;
    if (!accelerators)
        return table;
    constexpr uint8_t kModifierBits = orvia::kAccelShift | orvia::kAccelControl | orvia::kAccelAlt;
    for (const orvia::ui::AccelTableEntry& entry : accelerators->GetAcceleratorTable())
        table.push_back({entry.key, static_cast<uint32_t>(entry.virt & kModifierBits), entry.command});
    return table;
}

bool COrviaApp::TranslateDigitAccelerator(const orvia::KeyMessage& message, int32_t* index, int32_t* kind) const
{
    if (!m_mainFrame)
        return false;
    const std::vector<orvia::AcceleratorEntry> table = GetAcceleratorTable();
    return orvia::TranslateDigitAccelerator(&table, message, index, kind);
}

bool COrviaApp::IsAppAccelerator(const orvia::KeyMessage& message, uint32_t* command) const
{
    if (message.message != orvia::msg::WM_KEYDOWN && message.message != orvia::msg::WM_SYSKEYDOWN)
        return false;
    for (const orvia::AcceleratorEntry& entry : GetAcceleratorTable()) {
        if (entry.virtualKey == message.virtualKey && entry.modifiers == message.modifiers) {
            if (command)
                *command = entry.command;
            return true;
        }
    }
    return false;
}
