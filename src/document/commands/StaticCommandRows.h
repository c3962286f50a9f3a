#pragma once

// Rows of a CommandMap<Owner> whose handlers are static functions of a
// helper class that take the owner first (a class keeps its command
// handlers out of its public header that way):
//
//   Map::Row(ID_PLAY, &orvia::cmd::RunStatic<CMfcglView, &CMfcglViewCommands::OnPlay>),
//   Map::Update(ID_PLAY, &orvia::cmd::StaticState<CMfcglView, &CMfcglViewCommands::OnUpdatePlay>),
//
// RunStatic passes the command id when the handler takes one and drops the
// handler's answer; StaticState passes the id when the handler takes it.

#include "document/DocumentCommands.h"

#include <cstdint>
#include <type_traits>

namespace orvia::cmd {

template <typename Owner, auto Handler>
void RunStatic(Owner& owner, uint32_t id)
{
    if constexpr (std::is_invocable_v<decltype(Handler), Owner&, uint32_t>)
        static_cast<void>(Handler(owner, id));
    else
        static_cast<void>(Handler(owner));
}

template <typename Owner, auto Handler>
void StaticState(Owner& owner, uint32_t id, CommandState& state)
{
    if constexpr (std::is_invocable_v<decltype(Handler), Owner&, uint32_t, CommandState&>)
        Handler(owner, id, state);
    else
        Handler(owner, state);
}

} // namespace orvia::cmd
