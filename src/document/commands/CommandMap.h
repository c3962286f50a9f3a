#pragma once

// CommandMap<Owner>: a window's or document's table from a command id (or a
// range of ids) to the member function that carries the command out, and
// from an id to the member function that gives its menu item or button its
// state, one row per command:
//
//   Map::Row(ID_EDIT_UNDO, Map::Run<&CTimelineDoc::OnUndo>),
//   Map::Range(ID_PREVIEW_CHANNEL_1, ID_PREVIEW_CHANNEL_4, Map::Run<&CTimelineDoc::PreviewChannel>),
//   Map::Update(ID_GROUP, Map::State<&CTimelineDoc::OnUpdateGroup>),
//
// Run calls a handler that takes nothing or the command id (whatever it
// returns); State an update handler that takes the state, or the id and the
// state. An owner keeps its rows in a static member function, so that the
// rows may name its private handlers, and looks a command up with Find.

#include "document/DocumentCommands.h"
#include "platform/messaging/MemberCall.h"

#include <cstdint>
#include <span>
#include <type_traits>

namespace orvia::cmd {

template <typename Owner>
class CommandMap
{
public:
    using Handler = void (*)(Owner& owner, uint32_t id);
    using UpdateHandler = void (*)(Owner& owner, uint32_t id, CommandState& state);

    struct CommandRow
    {
        uint32_t first = 0;
        uint32_t last = 0;
        Handler run = nullptr;
        bool Holds(uint32_t id) const { return id >= first && id <= last; }
    };

    struct UpdateRow
    {
        uint32_t first = 0;
        uint32_t last = 0;
        UpdateHandler update = nullptr;
        bool Holds(uint32_t id) const { return id >= first && id <= last; }
    };

    static constexpr CommandRow Row(uint32_t id, Handler run) { return {id, id, run}; }
    static constexpr CommandRow Range(uint32_t first, uint32_t last, Handler run) { return {first, last, run}; }
    static constexpr UpdateRow Update(uint32_t id, UpdateHandler update) { return {id, id, update}; }
    static constexpr UpdateRow UpdateRange(uint32_t first, uint32_t last, UpdateHandler update)
    {
        return {first, last, update};
    }

    // The row that holds `id`; null when the table has none.
    template <typename RowType>
    static const RowType* Find(std::span<const RowType> rows, uint32_t id)
    {
        for (const RowType& row : rows) {
            if (row.Holds(id))
                return &row;
        }
        return nullptr;
    }

    template <auto Handler>
    static void Run(Owner& owner, uint32_t id)
    {
        if constexpr (std::is_invocable_v<decltype(Handler), Owner&, uint32_t>)
            detail::CallHandler<Handler>(owner, id);
        else
            detail::CallHandler<Handler>(owner);
    }

    template <auto Handler>
    static void State(Owner& owner, uint32_t id, CommandState& state)
    {
        if constexpr (std::is_invocable_v<decltype(Handler), Owner&, uint32_t, CommandState&>)
            detail::CallHandler<Handler>(owner, id, state);
        else
            detail::CallHandler<Handler>(owner, state);
    }
};

} // namespace orvia::cmd
