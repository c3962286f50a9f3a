#pragma once

// CFrameAccelerators: the main frame window's shortcut table and the key
// routing that uses it. Installed as a filter on the application, it sees
// every key press of the window's widgets: a combination the table holds
// runs its command through the window's command handler and goes no
// further. A command the window has disabled (its button greyed) is not
// run: the press is taken and nothing happens, as with the button. In a text field (line edits, text edits, spin boxes, editable
// combo boxes) only function keys are taken, so typing and the fields' own
// Ctrl+Z, Ctrl+C and Ctrl+V stay in the field. Key presses of other top-level
// windows (dialogs) are left alone.
//
// It is the window the application's shortcut manager builds the table of
// (IAcceleratorWindow); it starts with the built-in table.
//
// User-interface thread only.

#include "ui/accel/AcceleratorWindow.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QKeyEvent;
class QWidget;

namespace orvia::ui {

class CFrameAccelerators : public QObject, public IAcceleratorWindow
{
public:
    using CommandRunner = std::function<bool(uint32_t)>;
    using CommandCheck = std::function<bool(uint32_t)>;

    // `enabled` says whether a command may run now (none: every command may).
    CFrameAccelerators(QWidget& window, CommandRunner run, CommandCheck enabled = {});

    // ---- IAcceleratorWindow ----
    std::vector<AccelTableEntry> GetAcceleratorTable() const override { return m_table; }
    bool ReplaceAcceleratorTable(std::vector<AccelTableEntry> table) override;
    QString GetCommandPrompt(uint16_t command) const override;

    // The command of a combination (the first row that holds it).
    std::optional<uint16_t> Lookup(uint8_t modifiers, uint16_t key) const;
    // Runs the command of the press when the table holds it, the widget
    // with the focus lets it through and the command is enabled; true when
    // the press was taken (a disabled command's press too).
    bool HandleKeyPress(const QKeyEvent& event, const QWidget* focus);
    int32_t GetRunCount() const { return m_runs; }
    // Presses taken whose command was disabled.
    int32_t GetRefusedCount() const { return m_refused; }
    int32_t GetEntryCount() const { return static_cast<int32_t>(m_table.size()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_window;
    CommandRunner m_run;
    CommandCheck m_enabled;
    std::vector<AccelTableEntry> m_table;
    int32_t m_runs = 0;
    int32_t m_refused = 0;
};

} // namespace orvia::ui
