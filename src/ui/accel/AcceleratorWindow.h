#pragma once

// IAcceleratorWindow: the window whose shortcut table the accelerator
// manager builds (the main frame's window). It hands out its current table
// and the prompt texts of its commands, and takes a new table.

#include <QString>

#include <cstdint>
#include <vector>

namespace orvia::ui {

// One row of a window's shortcut table: modifier flags, virtual-key code and
// the command the combination runs.
struct AccelTableEntry
{
    uint8_t virt = 0;
    uint16_t key = 0;
    uint16_t command = 0;
    bool operator==(const AccelTableEntry&) const = default;
};

class IAcceleratorWindow
{
public:
    virtual ~IAcceleratorWindow() = default;
    virtual std::vector<AccelTableEntry> GetAcceleratorTable() const = 0;
    // Takes `table` in place of the current one; false keeps the current one.
    virtual bool ReplaceAcceleratorTable(std::vector<AccelTableEntry> table) = 0;
    // The command's prompt text ("status text\ntool tip"); empty when it has none.
    virtual QString GetCommandPrompt(uint16_t command) const = 0;
};

} // namespace orvia::ui
