#pragma once

// CAcceleratorManager: the application's shortcut keys. A table of commands,
// each with a display name and its key combinations; it builds the main
// frame's shortcut table from them (UpdateWndTable), stores the user's own
// combinations in the settings (value "Keyboard" under its key, see
// KeyboardValue.h), reads them back, and restores the saved defaults.
// Locked combinations are the built-in ones: never stored, never removed.
//
// The shortcut editor (CAccelMapDlg) edits a copy; the application copies
// the edited manager back and applies it. A manager whose table changed
// and has a settings key stores it when it goes.
//
// User-interface thread only.

#include "ui/accel/AcceleratorWindow.h"
#include "ui/accel/CmdAccelOb.h"
#include "ui/accel/KeyboardValue.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CAcceleratorManager
{
public:
    // The settings value the combinations are stored in.
    static const QString kValueName; // "Keyboard"

    CAcceleratorManager() = default;
    ~CAcceleratorManager();
    CAcceleratorManager(const CAcceleratorManager&) = delete;
    // Empties this manager and copies the other's commands, defaults, names
    // and defaults-saved flag (not its window, settings key or changed flag).
    CAcceleratorManager& operator=(const CAcceleratorManager& other);

    // ---- commands and combinations ----
    // Appends the combination to the command (made with `name` when new).
    // False when the name belongs to another command, when the command has
    // another name, or when it already has these flags and key.
    bool SetAccel(uint8_t virt, uint16_t command, uint16_t key, const QString& name, bool locked);
    // A command without combinations, when the name is not known yet.
    void CreateEntry(uint16_t command, const QString& name);
    // Every entry of the window's table for `command`, added with SetAccel.
    void CreateEntryFromWindow(uint16_t command, const QString& name, bool locked);
    // Every entry of the window's table, added with SetAccel; the name is
    // the command prompt's part after its first line break, cut to 25
    // characters, or "Orvia Function %3d" with a running number from 1.
    void CreateDefaultTable(bool locked);
    // False when a locked combination comes before the match, or none matches.
    bool DeleteAccel(uint8_t virt, uint16_t command, uint16_t key);
    // False when the command holds a locked combination (or does not exist).
    bool DeleteEntry(uint16_t command);
    bool DeleteEntry(const QString& name);
    // Once only: keeps every command's unlocked combinations as the defaults.
    bool SetDefault();
    // "Reset All": each command with saved defaults gets them back in place
    // of its unlocked combinations; without saved defaults every command
    // just loses its unlocked combinations.
    void Default();

    // ---- window and settings ----
    // `path` is a key below the program's settings key.
    void SetRegistryKey(const QString& path) { m_registryPath = path; }
    // False while the path is empty.
    bool GetRegistryKey(QString& path) const;
    void SetWindow(orvia::ui::IAcceleratorWindow* window, bool changed);
    orvia::ui::IAcceleratorWindow* GetWindow() const { return m_window; }
    void SetChanged(bool changed) { m_changed = changed; }
    bool IsChanged() const { return m_changed; }

    // Builds the window's table from every combination (locked ones too),
    // command by command; false without a window or when the window keeps
    // its table.
    bool UpdateWndTable();
    // Stores the unlocked combinations (the key must exist; it is not made).
    bool Write();
    // Reads the stored combinations under `path`: no value changes nothing;
    // a value that cannot be read, or a malformed one, changes nothing and
    // answers false. A known command loses its unlocked combinations and
    // takes the stored ones; an unknown one is skipped. Then the window's
    // table is rebuilt.
    bool Load(const QString& path);
    bool Reload();

    // ---- reading the table ----
    const CCmdAccelOb* Find(uint16_t command) const;
    CCmdAccelOb* Find(uint16_t command);
    const std::map<QString, uint16_t>& GetNames() const { return m_names; }
    // Commands in their table order.
    std::vector<const CCmdAccelOb*> GetCommands() const;
    bool IsEmpty() const { return m_commands.empty(); }
    bool HasDefaults() const { return m_defaultsSaved; }
    // The table UpdateWndTable gives the window.
    std::vector<orvia::ui::AccelTableEntry> BuildTable() const;
    // The combinations Write stores (commands with unlocked ones only).
    std::vector<orvia::ui::StoredCommandKeys> StoredRows() const;

private:
    void Clear();

    std::map<QString, uint16_t> m_names;
    std::map<uint16_t, std::unique_ptr<CCmdAccelOb>> m_commands;
    std::map<uint16_t, std::unique_ptr<CCmdAccelOb>> m_defaults;
    bool m_defaultsSaved = false;
    orvia::ui::IAcceleratorWindow* m_window = nullptr;
    QString m_registryPath;
    bool m_changed = false;
};
