#pragma once

// MessageMap<Owner>: a receiver's table from a message number to the member
// function that serves it, one row per message:
//
//   {msg::UWM_SELECT_FRAMEBUFFER, Map::Number<&CMainFrame::OnSelectFrameBuffer>},
//
// The adapter of a row says how the message's words and payload become the
// handler's arguments:
//
//   Plain     no arguments
//   Number    wParam as a number
//   Numbers   wParam and lParam as two numbers
//   Argument  lParam as a number
//   Flag      lParam not 0
//   Payload   the payload as the handler's one parameter takes it: a
//             std::unique_ptr<T> takes it over (null when the payload is
//             missing or of another type), a T* points into it (null
//             likewise; the payload lives until the handler returns), a
//             const T& gets its value (and without one the handler does not
//             run and the answer is 0). T is a MessagePayload class, or the
//             value type of a MakePayload<T> payload.
//   Whole     the whole call (for handlers that look at the number too)
//
// The handler's answer becomes the message's result (none: 0, a bool: 1 or
// 0). An owner keeps its rows in a static member function, so that the rows
// may name its private handlers.

#include "platform/messaging/MemberCall.h"
#include "platform/messaging/MessagePayload.h"

#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>

namespace orvia {

// A message as a receiver's handler gets it.
struct MessageCall
{
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    std::unique_ptr<MessagePayload> payload;

    int32_t Number() const { return static_cast<int32_t>(static_cast<uint32_t>(wParam)); }
    int32_t Argument() const { return static_cast<int32_t>(lParam); }
};

template <typename Owner>
class MessageMap
{
public:
    using Handler = intptr_t (*)(Owner& owner, MessageCall& call);

    struct Row
    {
        uint32_t message = 0;
        Handler serve = nullptr;
    };

    // The row of `message`; null when the table has none.
    static const Row* Find(std::span<const Row> rows, uint32_t message)
    {
        for (const Row& row : rows) {
            if (row.message == message)
                return &row;
        }
        return nullptr;
    }

    template <auto Handler>
    static intptr_t Plain(Owner& owner, MessageCall&)
    {
        return detail::AnswerOf<Handler>(owner);
    }

    template <auto Handler>
    static intptr_t Number(Owner& owner, MessageCall& call)
    {
        return detail::AnswerOf<Handler>(owner, call.Number());
    }

    template <auto Handler>
    static intptr_t Numbers(Owner& owner, MessageCall& call)
    {
        return detail::AnswerOf<Handler>(owner, call.Number(), call.Argument());
    }

    template <auto Handler>
    static intptr_t Argument(Owner& owner, MessageCall& call)
    {
        return detail::AnswerOf<Handler>(owner, call.Argument());
    }

    template <auto Handler>
    static intptr_t Flag(Owner& owner, MessageCall& call)
    {
        return detail::AnswerOf<Handler>(owner, call.lParam != 0);
    }

    template <auto Handler>
    static intptr_t Whole(Owner& owner, MessageCall& call)
    {
        return detail::AnswerOf<Handler>(owner, call);
    }

    template <auto Handler>
    static intptr_t Payload(Owner& owner, MessageCall& call)
    {
        using Parameter = detail::FirstParameterOf<Handler>;
        if constexpr (IsUniquePtr<Parameter>::value) {
            using T = typename Parameter::element_type;
            T* typed = PayloadOf<T>(call);
            if (typed)
                call.payload.release();
            return detail::AnswerOf<Handler>(owner, std::unique_ptr<T>(typed));
        } else if constexpr (std::is_pointer_v<Parameter>) {
            return detail::AnswerOf<Handler>(owner,
                                             PayloadOf<std::remove_cv_t<std::remove_pointer_t<Parameter>>>(call));
        } else {
            const auto* value = PayloadOf<std::remove_cvref_t<Parameter>>(call);
            return value ? detail::AnswerOf<Handler>(owner, *value) : 0;
        }
    }

private:
    template <typename T>
    struct IsUniquePtr : std::false_type
    {
    };
    template <typename T>
    struct IsUniquePtr<std::unique_ptr<T>> : std::true_type
    {
    };

    template <typename T>
    static T* PayloadOf(MessageCall& call)
    {
        if constexpr (std::is_base_of_v<MessagePayload, T>)
            return dynamic_cast<T*>(call.payload.get());
        else
            return PayloadValue<T>(call.payload.get());
    }
};

} // namespace orvia
