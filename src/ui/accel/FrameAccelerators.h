#pragma once

// CFrameAccelerators: the main frame window's shortcut table and the key
// routing that uses it. Installed as a filter on the application, it sees
// every key press of the window's widgets: a combination the table holds
// runs its command through the window's command handler and goes no
// further. In a text field (line edits, text edits, spin boxes, editable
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

    CFrameAccelerators(QWidget& window, CommandRunner run);

    // ---- IAcceleratorWindow ----
    std::vector<AccelTableEntry> GetAcceleratorTable() const override { return m_table; }
    bool ReplaceAcceleratorTable(std::vector<AccelTableEntry> table) override;
    QString GetCommandPrompt(uint16_t command) const override;

    // The command of a combination (the first row that holds it).
    std::optional<uint16_t> Lookup(uint8_t modifiers, uint16_t key) const;
    // Runs the command of the press when the table holds it and the widget
    // with the focus lets it through; true when the press was taken.
    bool HandleKeyPress(const QKeyEvent& event, const QWidget* focus);
    int32_t GetRunCount() const { return m_runs; }
    int32_t GetEntryCount() const { return static_cast<int32_t>(m_table.size()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_window;
    CommandRunner m_run;
    std::vector<AccelTableEntry> m_table;
    int32_t m_runs = 0;
};

} // namespace orvia::ui
