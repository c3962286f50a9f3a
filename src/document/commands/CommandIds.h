#pragma once

// The program's command ids by name (CommandIds.def holds the numbers) and
// the table of every row: its id, its name and the action name the macro
// recorder writes for it.

#include <cstdint>
#include <span>
#include <string_view>

namespace orvia::cmd {

#define ORVIA_COMMAND(name, id, action) inline constexpr uint32_t name = id;
#include "document/commands/CommandIds.def"

struct CommandInfo
{
    uint32_t id = 0;
    std::string_view name;   // "ID_SWAP_OUTPUT"
    std::string_view action; // empty: the command records nothing by name
};

// Every row of CommandIds.def, in its order.
std::span<const CommandInfo> CommandTable();
// The row of `id`; null for an id the table does not hold.
const CommandInfo* FindCommand(uint32_t id);
// The macro recorder's action name of `id`; empty when it has none.
std::string_view CommandActionName(uint32_t id);

} // namespace orvia::cmd
