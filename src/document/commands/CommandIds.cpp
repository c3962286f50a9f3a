#include "document/commands/CommandIds.h"

#include <array>

namespace orvia::cmd {

namespace {

// A plain array: std::array's deduction guide checks every element's type
// in one fold expression, which clang refuses beyond 256 elements.
constexpr CommandInfo kCommands[] = {
#define ORVIA_COMMAND(name, id, action) CommandInfo{id, #name, action},
#include "document/commands/CommandIds.def"
};

} // namespace

std::span<const CommandInfo> CommandTable()
{
    return kCommands;
}

const CommandInfo* FindCommand(uint32_t id)
{
    for (const CommandInfo& row : kCommands) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

std::string_view CommandActionName(uint32_t id)
{
    const CommandInfo* row = FindCommand(id);
    return row ? row->action : std::string_view();
}

} // namespace orvia::cmd
