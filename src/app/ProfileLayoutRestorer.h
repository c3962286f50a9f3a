#pragma once

// CProfileLayoutRestorer: after a user profile was loaded, the windows of
// the window table and the browser windows come back as the profile keeps
// them. Each entry's update handler runs first (its shown flag then says
// whether its window is shown); a window the layout keeps visible (its key
// exists and its saved state is not hidden) that is hidden, or one it keeps
// hidden that is shown, has its entry's command sent, for entries whose
// command toggles; a window kept visible is told the layout was restored
// (UWM_LAYOUT_RESTORED with 1 and 1), so it takes its saved place. Then the
// saved browser windows are reopened (those beyond the saved number close)
// and the browsers' shown flag follows.
//
// The windows come through Host, so the order of the steps can be shown
// without a main window. User-interface thread only.

#include "app/WindowTable.h"
#include "mainframe/ports/WindowLayoutRestore.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QWidget;

namespace orvia {

class CProfileLayoutRestorer final : public IWindowLayoutRestore
{
public:
    struct Host
    {
        std::function<std::vector<CWindowTableEntry>&()> table;
        // The command's update handler (the shown flags follow the windows).
        std::function<void(uint32_t command)> updateCommand;
        // The command as the main window's menu sends it.
        std::function<void(uint32_t command)> sendCommand;
        // Whether the saved layout of the key keeps its window visible.
        std::function<bool(const QString& keyName)> savedVisible;
        // The entry's window (the search keeps it in the entry); null: none.
        std::function<QWidget*(CWindowTableEntry& entry)> findWindow;
        // Tells a window that the layout was restored.
        std::function<void(QWidget& window)> sendLayoutRestored;
        // Reopens the saved browser windows; the number open afterwards.
        // Null without browser windows.
        std::function<int32_t()> restoreBrowsers;
        // The browsers' shown flag (null: none kept).
        bool* browsersShown = nullptr;
    };

    explicit CProfileLayoutRestorer(Host host);

    // ---- IWindowLayoutRestore ----
    void RestoreWindowLayout() override;

private:
    void RestoreEntry(CWindowTableEntry& entry);

    Host m_host;
};

// The saved layout of `keyName` keeps its window visible: its settings key
// exists and its saved show state is not hidden.
bool IsSavedLayoutVisible(const QString& keyName);

} // namespace orvia
